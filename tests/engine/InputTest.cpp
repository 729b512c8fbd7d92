/*
 * Checks how touches and keys travel from the view through the event dispatcher to listeners, and
 * how window pixels become design units on the way. Most tests put layers into a running scene,
 * feed the view raw finger or key calls, then compare a log of callbacks with the expected order,
 * so a missing, extra or misplaced call fails alike. Delivery takes effect inside the view call
 * itself, and frames are played just where a scene switch has to happen. The later tests turn to
 * resolution policies, letterboxing and the play area, which decide the coordinates a touch
 * carries and whether it is delivered at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

using namespace zv;
using zvtest::EngineTest;

namespace {

using Log = std::vector<std::string>;

// Builds on the engine fixture, whose reset before and after each test keeps listeners and the
// input switch from leaking between tests.
class Input : public EngineTest {
protected:
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A layer with an all-at-once listener that logs "<name>.<phase>".
    Layer* listeningLayer(Node* parent, const std::string& name, int z, Log& log) {
        Layer* l = Layer::create();
        parent->addChild(l, z);
        auto* listener = EventListenerTouchAllAtOnce::create();
        // The callbacks hold the log by reference and the name by copy. The log is a local of the
        // test body, so no touch may be sent once that body has returned.
        listener->onTouchesBegan = [&log, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ".began"); };
        listener->onTouchesMoved = [&log, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ".moved"); };
        listener->onTouchesEnded = [&log, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ".ended"); };
        // Tying the listener to the layer makes its turn follow the layer's place in the draw
        // order, and its hearing depend on whether that layer is running or paused.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, l);
        return l;
    }
};

}  // namespace

// Topmost-drawn first; nobody swallows: every listener hears every touch.
TEST_F(Input, AllAtOnceDeliveryOrder) {
    Log log;
    // No scene is running after the reset, so this one starts at once. Layers added below are live
    // straight away and can hear a touch with no frame played in between.
    Scene* s = runScene();
    listeningLayer(s, "low", 0, log);
    Layer* high = listeningLayer(s, "high", 5, log);
    listeningLayer(s, "mid", 0, log);  // same z as low, arrived later: drawn above it
    listeningLayer(high, "child", -1, log);  // drawn before its parent
    // Drawing goes low, mid, child, high: z 0 before z 5, equal z by arrival, and child at -1
    // ahead of its parent. Delivery is that list reversed.
    view->down(0, 100, 100);
    EXPECT_EQ(log, (Log{"high.began", "child.began", "mid.began", "low.began"}));
    log.clear();
    auto* fixedFirst = EventListenerTouchAllAtOnce::create();
    fixedFirst->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log.push_back("fixed-1.ended"); };
    // A negative fixed priority is heard before the scene graph listeners and a positive one after
    // them, whatever the z orders in the scene.
    dispatcher()->addEventListenerWithFixedPriority(fixedFirst, -1);
    auto* fixedLast = EventListenerTouchAllAtOnce::create();
    fixedLast->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log.push_back("fixed+1.ended"); };
    dispatcher()->addEventListenerWithFixedPriority(fixedLast, 1);
    view->up(0, 100, 100);
    EXPECT_EQ(log, (Log{"fixed-1.ended", "high.ended", "child.ended", "mid.ended", "low.ended", "fixed+1.ended"}));
}

// Across branches the order is the draw order of the whole tree: a deep node
// of a lower branch stays under every node of a higher one, a parent sits
// between its negative and its other children.
TEST_F(Input, DeepBranchesAreHeardInDrawOrder) {
    Log log;
    Scene* s = runScene();
    Layer* lowBranch = listeningLayer(s, "low", 1, log);
    Layer* lowDeep = listeningLayer(lowBranch, "low.deep", 9, log);
    listeningLayer(lowDeep, "low.deeper", 9, log);
    Layer* highBranch = listeningLayer(s, "high", 2, log);
    listeningLayer(highBranch, "high.under", -3, log);
    Layer* over = listeningLayer(highBranch, "high.over", 0, log);
    listeningLayer(over, "high.over.under", -1, log);
    view->down(0, 100, 100);
    // The draw order is low, low.deep, low.deeper, high.under, high, high.over.under, high.over,
    // and this is its reverse. The z of 9 on the deep nodes counts among their siblings alone, so
    // it can't lift them above the high branch at z 2.
    EXPECT_EQ(log, (Log{"high.over.began", "high.over.under.began", "high.began", "high.under.began",
                        "low.deeper.began", "low.deep.began", "low.began"}));
}

TEST_F(Input, ReorderingChangesDeliveryOrder) {
    Log log;
    Scene* s = runScene();
    Layer* a = listeningLayer(s, "a", 0, log);
    listeningLayer(s, "b", 1, log);
    // The z order changes after both listeners are registered, so an order worked out at
    // registration would be stale: a goes from below b to above it, 2 against 1.
    a->setLocalZOrder(2);
    view->down(0, 1, 1);
    EXPECT_EQ(log, (Log{"a.began", "b.began"}));
}

TEST_F(Input, GlobalSwitchStopsAllTouchAndKeyDelivery) {
    Log log;
    Scene* s = runScene();
    Layer* l = listeningLayer(s, "l", 0, log);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { log.push_back(std::string("key.") + keyCodeName(k)); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, l);
    // With the switch off, a whole press, move and release is lost along with the key. None of it
    // is queued for later: after switching on, the log starts with the new press.
    dispatcher()->setEnabled(false);
    view->down(0, 1, 1);
    view->move(0, 2, 2);
    view->up(0, 2, 2);
    view->handleKeyReleased(KeyCode::KEY_BACK);
    EXPECT_TRUE(log.empty());
    dispatcher()->setEnabled(true);
    view->down(0, 1, 1);
    view->handleKeyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"l.began", "key.back"}));
}

TEST_F(Input, KeysGoToPressedOrReleased) {
    Log log;
    Scene* s = runScene();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { log.push_back(std::string("down.") + keyCodeName(k)); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { log.push_back(std::string("up.") + keyCodeName(k)); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, s);
    auto* onlyReleased = EventListenerKeyboard::create();
    onlyReleased->onKeyReleased = [&](KeyCode, Event*) { log.push_back("fixed"); };
    // This listener has no pressed handler, so the press must pass it by without calling an empty
    // function.
    dispatcher()->addEventListenerWithFixedPriority(onlyReleased, 1);
    dispatcher()->addEventListenerWithFixedPriority(onlyReleased, 2);  // twice: ignored
    view->handleKeyPressed(KeyCode::KEY_BACK);
    view->handleKeyReleased(KeyCode::KEY_BACK);
    // A second registration at priority 2 would show up here as another "fixed" at the end.
    EXPECT_EQ(log, (Log{"down.back", "up.back", "fixed"}));
    dispatcher()->removeEventListener(onlyReleased);
    // Removing a listener that is already gone must do no harm. Had it stayed registered, "fixed"
    // would follow "up.menu" and be the last entry.
    dispatcher()->removeEventListener(onlyReleased);
    view->handleKeyReleased(KeyCode::KEY_MENU);
    EXPECT_EQ(log.back(), "up.menu");
}

TEST_F(Input, ListenerThatSwitchesInputOffStopsTheRest) {
    Log log;
    Scene* s = runScene();
    listeningLayer(s, "low", 0, log);
    Layer* top = Layer::create();
    s->addChild(top, 1);
    auto* gate = EventListenerTouchAllAtOnce::create();
    gate->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        log.push_back("gate");
        // The switch goes off in the middle of a delivery. The gate's layer is drawn above low and
        // is heard first, so the dispatcher has to look at the switch again before it goes on to
        // low.
        dispatcher()->setEnabled(false);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(gate, top);
    view->down(0, 1, 1);
    EXPECT_EQ(log, (Log{"gate"}));
}

TEST_F(Input, ListenersOfRemovedOrHiddenAwayNodesGetNothing) {
    Log log;
    Scene* s = runScene();
    Layer* gone = listeningLayer(s, "gone", 0, log);
    Layer* detached = listeningLayer(s, "detached", 0, log);
    Layer* off = Layer::create();
    s->addChild(off);
    Layer* paused = listeningLayer(s, "paused", 0, log);
    listeningLayer(s, "stays", 0, log);
    // Holds the layer once its parent lets go, so that the later query by target is made on a live
    // node.
    RefPtr<Layer> hold(detached);
    gone->removeFromParent();                   // cleanup: its listener is removed
    detached->removeFromParentAndCleanup(false);  // kept but not running
    paused->pause();
    // A per-listener switch.
    auto* disabled = EventListenerTouchAllAtOnce::create();
    disabled->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { log.push_back("disabled"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(disabled, off);
    disabled->setEnabled(false);
    view->down(0, 1, 1);
    EXPECT_EQ(log, (Log{"stays.began"}));
    // Removal without cleanup leaves the listener registered but silent, because its node is not
    // running. Removal with cleanup takes the listener out as well.
    EXPECT_TRUE(dispatcher()->hasListenersForTarget(detached));
    EXPECT_FALSE(dispatcher()->hasListenersForTarget(gone));
    // A listener of a node that was never in the scene hears nothing either.
    Layer* loose = Layer::create();
    RefPtr<Layer> holdLoose(loose);
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesMoved = [&](const std::vector<Touch*>&, Event*) { log.push_back("loose"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, loose);
    // The finger pressed earlier is still down, so this move is a real one, and "stays.moved"
    // proves it was delivered. The silence of the loose layer therefore comes from its not being
    // in the scene.
    view->move(0, 5, 5);
    EXPECT_EQ(log, (Log{"stays.began", "stays.moved"}));
}

TEST_F(Input, SceneUnderAPushedOneHearsNothingUntilPopped) {
    Log log;
    Scene* below = runScene();
    listeningLayer(below, "below", 0, log);
    Scene* above = Scene::create();
    // The listener is registered while its scene is not yet running, and starts to hear touches
    // once the pushed scene comes in.
    listeningLayer(above, "above", 0, log);
    director()->pushScene(above);
    // Pushing and popping take effect on the next frame, so one is played after each before a
    // finger goes down.
    frames(1);
    view->down(0, 1, 1);
    view->up(0, 1, 1);
    director()->popScene();
    frames(1);
    view->down(0, 1, 1);
    EXPECT_EQ(log, (Log{"above.began", "above.ended", "below.began"}));
}

TEST_F(Input, ListenerRemovedDuringDeliveryIsNotCalled) {
    Log log;
    Scene* s = runScene();
    Layer* low = listeningLayer(s, "low", 0, log);
    Layer* top = Layer::create();
    s->addChild(top, 1);
    auto* remover = EventListenerTouchAllAtOnce::create();
    remover->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        log.push_back("remover");
        // The removal takes low and its listener away while the same touch is still being handed
        // out. Low was next in line, so the dispatcher must not call a listener it had already
        // lined up but which has since been removed.
        low->removeFromParent();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, top);
    view->down(0, 1, 1);
    EXPECT_EQ(log, (Log{"remover"}));
}

TEST_F(Input, TouchLocationsArePerFingerInDesignUnits) {
    view->setFrameSize(1280, 2272);  // twice the design size
    // Two pixels make one design unit here. Window y runs down from the top and design y up from
    // the bottom, so pixel (200, 2072) becomes (200 / 2, (2272 - 2072) / 2) = (100, 100).
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    Scene* s = runScene();
    Layer* l = Layer::create();
    s->addChild(l);
    std::vector<Touch*> began, ended;
    Vec2 start, prev, loc;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { began = t; };
    listener->onTouchesEnded = [&](const std::vector<Touch*>& t, Event*) {
        ended = t;
        start = t[0]->getStartLocation();
        prev = t[0]->getPreviousLocation();
        loc = t[0]->getLocation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, l);
    // Finger ids are neither consecutive nor zero-based, so they can't double as positions in the
    // touch list.
    int ids[2] = {3, 8};
    float xs[2] = {0, 1280}, ys[2] = {2272, 0};
    view->handleTouchesBegin(2, ids, xs, ys);
    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0]->getLocation(), Vec2(0, 0));        // bottom-left pixel
    EXPECT_EQ(began[1]->getLocation(), Vec2(640, 1136));   // top-right pixel
    view->move(3, 200, 2072);
    view->up(3, 400, 1872);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(start, Vec2(0, 0));
    // The previous location is that of the last move, while the start stays where the finger first
    // went down.
    EXPECT_EQ(prev, Vec2(100, 100));
    EXPECT_EQ(loc, Vec2(200, 200));
    // Finger 8 was not lifted and still counts.
    EXPECT_EQ(view->getActiveTouchCount(), 1u);
    // Unknown fingers and bad arrays are ignored.
    ended.clear();
    view->up(99, 1, 1);
    // A null id array and a negative count must be turned away before any element is read.
    view->handleTouchesEnd(1, nullptr, xs, ys);
    view->handleTouchesEnd(-4, ids, xs, ys);
    EXPECT_TRUE(ended.empty());
}

// Fixed width spans the screen width and lets the height follow the aspect; fixed
// height the other way round.
TEST(GLViewPolicy, VisibleSizeAndConversion) {
    // Fixed width takes its scale from the width: 1080 / 640 = 1.6875, and 2340 / 1.6875 gives a
    // height of 1386.67. Fixed height gives 2048 / 1136 = 1.8028 and a width of 852. Exact fit
    // scales each axis by itself, 2 and 1, and show-all uses the smaller of the two for both.
    struct Case {
        float w, h;
        ResolutionPolicy policy;
        Size visible;
        float scaleX, scaleY;
    } cases[] = {
        {640, 1136, ResolutionPolicy::FIXED_WIDTH, {640, 1136}, 1, 1},
        {1080, 2340, ResolutionPolicy::FIXED_WIDTH, {640, 1386.6666f}, 1.6875f, 1.6875f},
        {1536, 2048, ResolutionPolicy::FIXED_HEIGHT, {852, 1136}, 1.8028169f, 1.8028169f},
        {800, 1280, ResolutionPolicy::FIXED_HEIGHT, {710, 1136}, 1.1267606f, 1.1267606f},
        {1280, 1136, ResolutionPolicy::EXACT_FIT, {640, 1136}, 2, 1},
        {1280, 1136, ResolutionPolicy::SHOW_ALL, {640, 1136}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " policy " << int(c.policy));
        RefPtr<zvtest::TestView> v(zvtest::TestView::create(c.w, c.h));
        v->setDesignResolutionSize(640, 1136, c.policy);
        EXPECT_NEAR(v->getVisibleSize().width, c.visible.width, 0.01);
        EXPECT_NEAR(v->getVisibleSize().height, c.visible.height, 0.01);
        EXPECT_NEAR(v->getScaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(v->getScaleY(), c.scaleY, 1e-4);
        EXPECT_EQ(v->getVisibleOrigin(), Vec2::ZERO);
        // Screen and design points convert both ways.
        const Vec2 d = v->convertScreenToDesign(c.w * 0.25f, c.h * 0.75f);
        // Takes a point a quarter across and three quarters down the frame there and back, so an
        // axis flip or offset applied in one direction alone would show.
        const Vec2 back = v->convertDesignToScreen(d);
        EXPECT_NEAR(back.x, c.w * 0.25f, 1e-2);
        EXPECT_NEAR(back.y, c.h * 0.75f, 1e-2);
    }
    // Letterboxing: show-all centres the design in the frame.
    RefPtr<zvtest::TestView> v(zvtest::TestView::create(1280, 1136));
    v->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    // At scale 1 the design fills 640 of 1280 pixels, leaving 640 to share: a bar of 320 on each
    // side.
    EXPECT_EQ(v->getViewPortRect(), Rect(320, 0, 640, 1136));
    EXPECT_EQ(v->convertScreenToDesign(320, 1136), Vec2(0, 0));
    // A design set before the surface size is known reads back as asked.
    struct Bare : zvtest::TestView {};
    RefPtr<Bare> bare(new Bare());
    // Drops the reference that came with new, which leaves the RefPtr as the sole owner.
    bare->release();
    bare->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(bare->getVisibleSize(), Size(640, 1136));
    // The design size and policy asked for earlier are applied again once the surface size
    // arrives, with no second call.
    bare->setFrameSize(1080, 2340);
    EXPECT_NEAR(bare->getVisibleSize().height, 1386.667f, 0.01);
    // Nonsense sizes are refused and change nothing.
    v->setDesignResolutionSize(0, 1136, ResolutionPolicy::FIXED_WIDTH);
    v->setFrameSize(-1, 5);
    EXPECT_EQ(v->getVisibleSize(), Size(640, 1136));
}

TEST_F(Input, DirectorSizesComeFromTheView) {
    view->setFrameSize(1080, 2340);
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_NEAR(director()->getWinSize().height, 1386.667f, 0.01);
    EXPECT_NEAR(director()->getVisibleSize().height, 1386.667f, 0.01);
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
}

// A play area narrower than the frame: the design fits the area, a finger on a
// bar reaches nobody, and one that slides onto a bar stays at the area's edge.
TEST_F(Input, PlayAreaKeepsTouchesOffTheBars) {
    // The frame size has to come first, since setting it puts the play area back to the whole
    // frame.
    view->setFrameSize(2340, 1080);
    // The area is centred: (2340 - 810) / 2 = 765 pixels of bar on each side, with the right bar
    // starting at 1575.
    view->setPlayArea(Rect(765, 0, 810, 1080));
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_HEIGHT);
    // The width comes from the area, 810 * 1136 / 1080 = 852. Measured on the whole frame it would
    // be about 2461.
    EXPECT_NEAR(view->getVisibleSize().width, 852.f, 0.01);
    EXPECT_EQ(view->getViewPortRect(), Rect(765, 0, 810, 1080));
    const Vec2 corner = view->convertDesignToScreen(Vec2(0, 0));
    EXPECT_NEAR(corner.x, 765.f, 0.01);
    EXPECT_NEAR(corner.y, 1080.f, 0.01);

    Scene* s = runScene();
    Layer* l = Layer::create();
    s->addChild(l);
    std::vector<Vec2> began, moved;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { began.push_back(t[0]->getLocation()); };
    listener->onTouchesMoved = [&](const std::vector<Touch*>& t, Event*) { moved.push_back(t[0]->getLocation()); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, l);

    view->down(0, 100, 500);   // left bar
    view->down(1, 2000, 500);  // right bar
    // This finger slides from the bar into the area, yet stays unheard because its press was not
    // taken. The active count of zero below shows that such fingers are not tracked.
    view->move(0, 900, 500);
    view->up(1, 2000, 500);
    EXPECT_TRUE(began.empty());
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(view->getActiveTouchCount(), 0u);

    view->down(2, 1170, 540);  // the area's centre
    ASSERT_EQ(began.size(), 1u);
    // 1170 lies 405 pixels into the area, and 405 * 852 / 810 = 426.
    EXPECT_NEAR(began[0].x, 426.f, 0.01);
    EXPECT_NEAR(began[0].y, 568.f, 0.01);
    view->move(2, 2300, 540);  // onto the right bar
    ASSERT_EQ(moved.size(), 1u);
    // Pixel 2300 is held at the area's right edge, 1575, which is design x 852. The finger began
    // inside, so its moves go on being delivered.
    EXPECT_NEAR(moved[0].x, 852.f, 0.01);
    view->up(2, 2300, 540);

    // A new frame size shows the game on the whole frame again; nonsense is refused.
    view->setPlayArea(Rect(0, 0, 0, 10));
    EXPECT_EQ(view->getPlayArea(), Rect(765, 0, 810, 1080));
    view->setFrameSize(640, 1136);
    EXPECT_EQ(view->getPlayArea(), Rect(0, 0, 640, 1136));
}
