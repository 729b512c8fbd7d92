/*
 * Drives the director frame by frame and checks how scenes enter, leave, pause and fade. Scene
 * changes are requested first and carried out by a later frame, so the tests step frames between a
 * request and its check. Scenes that log their lifecycle calls make the order of events comparable
 * as a list, while a recording renderer shows what was drawn. Time is virtual at 60 frames a
 * second, which lets the fade tests stop at an exact point of a transition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/LayerColor.h"

using namespace zv;
using zvtest::EngineTest;

namespace {

// A scene that writes down its lifecycle calls.
class LoggingScene : public Scene {
public:
    // Name and log are set after init but before the scene is handed out, so they are in place
    // when the first lifecycle call comes. The scene is autoreleased: a test that looks at it
    // after it has left the director must hold it in a RefPtr.
    static LoggingScene* create(std::string name, std::vector<std::string>* log) {
        auto* s = new LoggingScene();
        s->init();
        s->name_ = std::move(name);
        s->log_ = log;
        s->autorelease();
        return s;
    }
    // The base call runs first here and in the other overrides, so an entry means that the
    // engine's own part of the step is already done.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(name_ + ".shown");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(name_ + ".exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_->push_back(name_ + ".cleanup");
    }

private:
    // Not owned, and used unchecked by the callbacks; the vector must outlive the scene.
    std::vector<std::string>* log_ = nullptr;
};

using Log = std::vector<std::string>;

class DirectorTest : public EngineTest {
protected:
    Log log;  // outlives the scenes that write to it (they leave in TearDown)
};

}  // namespace

TEST_F(DirectorTest, ReplaceTakesEffectAtTheNextFrame) {
    auto* a = LoggingScene::create("a", &log);
    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), a);
    auto* b = LoggingScene::create("b", &log);
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene(), a);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    // The old scene is wholly gone, cleanup included, before the new one enters; with a fade the
    // two overlap instead.
    EXPECT_EQ(log, (Log{"a.enter", "a.shown", "a.exit", "a.cleanup", "b.enter", "b.shown"}));
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, PushAndPop) {
    auto* a = LoggingScene::create("a", &log);
    auto* b = LoggingScene::create("b", &log);
    director()->runWithScene(a);
    Node* n = Node::create();
    a->addChild(n);
    // 600 points in 10 s is one point a frame, so an action that wrongly kept running would move
    // the node 30 points in the 30 frames below.
    n->runAction(MoveBy::create(10.f, Vec2(600, 0)));
    director()->pushScene(b);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    const float x = n->getPositionX();
    frames(30);
    EXPECT_EQ(n->getPositionX(), x);  // the scene below is paused, not cleaned up
    director()->popScene();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
    // The pushed-over scene exits without a cleanup, which is why its action can go on later; the
    // popped one is cleaned up. Coming back, the first scene enters and is shown a second time.
    EXPECT_EQ(log, (Log{"a.enter", "a.shown", "a.exit", "b.enter", "b.shown", "b.exit", "b.cleanup",
                        "a.enter", "a.shown"}));
    frames(1);
    EXPECT_GT(n->getPositionX(), x);
    // The last scene cannot be popped.
    director()->popScene();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
}

// Input is off from the start of a fade to its end; the out-scene goes to black,
// then the in-scene comes in.
TEST_F(DirectorTest, FadeGatesInput) {
    // The fade lasts 30 frames, and one frame before them puts it in place. The checks below fall
    // at frame 7 (first half, old scene showing), 22 (second half, new scene showing), 29 (still
    // fading) and 30 (over).
    auto* a = LoggingScene::create("a", &log);
    RefPtr<Scene> holdA(a);  // looked at after it has left
    director()->runWithScene(a);
    auto* b = LoggingScene::create("b", &log);
    EventDispatcher* input = director()->getEventDispatcher();
    director()->replaceScene(b, 0.5f);
    EXPECT_TRUE(input->isEnabled());
    frames(1);
    EXPECT_FALSE(input->isEnabled());
    auto* fade = dynamic_cast<TransitionFade*>(director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene(), b);
    EXPECT_EQ(fade->getOutScene(), a);
    frames(7);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_GT(fade->getFadeLayer()->getOpacity(), 0);
    // A game that switches input on mid-fade still waits: input is the fade's until it ends.
    frames(15);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(input->isEnabled());
    frames(7);
    EXPECT_EQ(director()->getRunningScene(), fade);
    frames(1);  // 0.5 s after the fade began
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(input->isEnabled());
    // The new scene enters while the old one is still running, but is reported as shown only after
    // the old one has left. The old scene's cleanup comes last.
    EXPECT_EQ(log, (Log{"a.enter", "a.shown", "b.enter", "a.exit", "b.shown", "a.cleanup"}));
    // The fade hid this scene halfway through; it must be visible again in case someone kept it to
    // show later.
    EXPECT_TRUE(a->isVisible());
}

// A change requested while a fade plays (a timed call, say) ends the fade at once:
// the scene it was bringing in leaves properly instead of staying half-running.
TEST_F(DirectorTest, ChangeDuringAFadeEndsTheFadeFirst) {
    for (bool secondFades : {false, true}) {
        SCOPED_TRACE(secondFades);
        // The log is cleared after the reset, so that whatever the last round's scene writes on
        // leaving does not count in this round.
        director()->reset();
        log.clear();
        auto* a = LoggingScene::create("a", &log);
        auto* b = LoggingScene::create("b", &log);
        auto* c = LoggingScene::create("c", &log);
        RefPtr<Scene> ha(a), hb(b), hc(c);
        director()->runWithScene(a);
        int bCalls = 0;
        // The timer belongs to the scene that gets interrupted. If that scene were left
        // half-running, its count would still grow in the last five frames.
        b->schedule([&](float) { ++bCalls; }, 0.f, "tick");
        director()->replaceScene(b, 0.5f);
        // Still in the first half of the fade, when the incoming scene is hidden; the visibility
        // check below proves that ending the fade early shows it again.
        frames(10);
        if (secondFades) {
            director()->replaceScene(c, 0.5f);
        } else {
            director()->replaceScene(c);
        }
        advance(1.f);
        EXPECT_EQ(director()->getRunningScene(), c);
        EXPECT_FALSE(a->isRunning());
        EXPECT_FALSE(b->isRunning());
        EXPECT_TRUE(c->isRunning());
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
        EXPECT_FALSE(b->isScheduled("tick"));  // cleaned up
        const int before = bCalls;
        frames(5);
        EXPECT_EQ(bCalls, before);
        EXPECT_EQ(director()->getSceneStackSize(), 1u);
        // Both ways of changing must give each of these calls exactly once. Whether the
        // interrupted scene is ever reported as shown is not checked.
        for (const char* once : {"b.enter", "b.exit", "b.cleanup", "c.enter", "c.shown", "a.exit", "a.cleanup"})
            EXPECT_EQ(std::count(log.begin(), log.end(), once), 1) << once;
    }
}

TEST_F(DirectorTest, FadeTurnsInputOnEvenIfTheGameTurnedItOff) {
    runScene();
    director()->getEventDispatcher()->setEnabled(false);
    director()->replaceScene(Scene::create(), 0.2f);
    advance(1.f);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(DirectorTest, ZeroLengthFadeAndFadeToTheSameScene) {
    Scene* a = runScene();
    director()->replaceScene(Scene::create(), 0.f);
    frames(3);
    EXPECT_NE(director()->getRunningScene(), a);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    Scene* b = director()->getRunningScene();
    // The same scene is both the one leaving and the one arriving, so the exit of the old must not
    // leave the new one stopped.
    director()->replaceScene(b, 0.2f);
    advance(0.5f);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(b->isRunning());
}

// Banner room: the arriving scene gets the provider's ratio when below 1, the leaving one 1.
TEST_F(DirectorTest, ArrivingSceneYScale) {
    // Only a ratio between 0 and 1 shrinks the scene. Zero, negative and NaN values fall back to
    // 1, as does 1.2, so a bad provider cannot flip, hide or stretch a scene.
    struct Case { float ratio; float expected; } cases[] = {
        {0.9f, 0.9f}, {1.f, 1.f}, {1.2f, 1.f}, {0.f, 1.f}, {-3.f, 1.f}, {std::nanf(""), 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        director()->reset();
        director()->setArrivingSceneScaleProvider([&] { return c.ratio; });
        Scene* first = Scene::create();
        director()->runWithScene(first);
        EXPECT_FLOAT_EQ(first->getScaleY(), c.expected);
        EXPECT_FLOAT_EQ(first->getScaleX(), 1.f);

        Scene* second = Scene::create();
        director()->replaceScene(second, 0.5f);
        frames(1);
        // The leaving scene goes back to full height as soon as the fade starts, not when it ends.
        EXPECT_FLOAT_EQ(first->getScaleY(), 1.f);
        EXPECT_FLOAT_EQ(second->getScaleY(), c.expected);
        advance(1.f);
        EXPECT_EQ(director()->getRunningScene(), second);
        EXPECT_FLOAT_EQ(second->getScaleY(), c.expected);

        Scene* pushed = Scene::create();
        director()->pushScene(pushed);
        frames(1);
        EXPECT_FLOAT_EQ(second->getScaleY(), 1.f);
        EXPECT_FLOAT_EQ(pushed->getScaleY(), c.expected);
        director()->popScene();
        frames(1);
        // A scene uncovered by a pop counts as arriving, so it is scaled again after the push had
        // set it to 1.
        EXPECT_FLOAT_EQ(second->getScaleY(), c.expected);
    }
}

TEST_F(DirectorTest, ProviderIsReadWhenTheSceneArrives) {
    float ratio = 1.f;
    director()->setArrivingSceneScaleProvider([&] { return ratio; });
    runScene();
    Scene* next = Scene::create();
    director()->replaceScene(next);
    // Changed between the request and the frame that carries it out: a ratio read at the request
    // would leave the scene at 1.
    ratio = 0.85f;  // the banner came while the change was pending
    frames(1);
    EXPECT_FLOAT_EQ(next->getScaleY(), 0.85f);
}

TEST_F(DirectorTest, DrawsThroughTheRendererOnlyWhenSet) {
    Scene* s = runScene();
    auto* dim = LayerColor::create(Color4B{0, 0, 0, 128});
    s->addChild(dim);
    frames(2);  // no renderer: nothing drawn, nothing breaks
    zvtest::RecordingRenderer r;
    director()->setRenderer(&r);
    frames(2);
    EXPECT_EQ(r.frames, 2);
    // One quad after two drawn frames: the recorder keeps just the latest frame's quads, while its
    // frame count adds up.
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].size, Size(640, 1136));
    EXPECT_EQ(r.quads[0].color.a, 128);
    // The two frames run without a renderer did not swap the view's buffers either.
    EXPECT_EQ(view->swaps, 2);
    director()->stopAnimation();
    frames(2);
    EXPECT_EQ(r.frames, 2);
    director()->startAnimation();
    frames(1);
    EXPECT_EQ(r.frames, 3);
    // The renderer is a local of this test, so the director must let go of it before it is
    // destroyed.
    director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, FadeDrawsBothScenesUnderTheFadeLayer) {
    Scene* a = runScene();
    a->addChild(LayerColor::create(Color4B{255, 0, 0, 255}));
    Scene* b = Scene::create();
    b->addChild(LayerColor::create(Color4B{0, 255, 0, 255}));
    zvtest::RecordingRenderer r;
    director()->setRenderer(&r);
    director()->replaceScene(b, 1.f);
    // One frame puts the fade in place and 15 play, half of the 30 frames that go to black: 255 *
    // 15 / 30 is about 128. The fade layer is the second quad because it is drawn on top.
    frames(16);  // first half: the red scene under a darkening black
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.quads[0].color.r, 255);
    EXPECT_EQ(r.quads[1].color.r, 0);
    EXPECT_NEAR(r.quads[1].color.a, 128, 10);
    // Now 50 of the 60 fade frames have played, 20 of the 30 that lighten, so the black is down to
    // about a third, near 85.
    frames(35);  // second half: the green scene under a lightening black
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.quads[0].color.g, 255);
    EXPECT_LT(r.quads[1].color.a, 128);
    frames(20);
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].color.g, 255);
    director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, CountsFramesAndTime) {
    runScene();
    advance(1.f);
    EXPECT_EQ(director()->getTotalFrames(), 60u);
    EXPECT_NEAR(director()->getTotalTime(), 1.0, 1e-5);
    director()->mainLoop(-1.f);  // a bad dt counts as 0
    EXPECT_NEAR(director()->getTotalTime(), 1.0, 1e-5);
    EXPECT_FLOAT_EQ(director()->getAnimationInterval(), 1.f / 60.f);
}

TEST_F(DirectorTest, ResetLeavesACleanEngine) {
    auto* a = LoggingScene::create("a", &log);
    RefPtr<Scene> holdA(a);
    director()->runWithScene(a);
    a->scheduleOnce([](float) {}, 1.f, "x");
    director()->getEventDispatcher()->setEnabled(false);
    // The reset has to undo several things at once: two scenes in a transition, a waiting timer,
    // and input switched off both by the game and by the fade.
    director()->replaceScene(Scene::create(), 1.f);
    frames(2);  // mid-fade
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(DirectorTest, NullScenesAreIgnored) {
    director()->runWithScene(nullptr);
    director()->replaceScene(nullptr);
    director()->replaceScene(nullptr, 0.5f);
    director()->pushScene(nullptr);
    // Popping with no scene at all must be harmless too, and so must the frames that follow.
    director()->popScene();
    frames(2);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
}

TEST_F(DirectorTest, SceneAndLayerFillTheVisibleSize) {
    Scene* s = runScene();
    EXPECT_EQ(s->getContentSize(), Size(640, 1136));
    EXPECT_TRUE(s->isIgnoreAnchorPointForPosition());
    auto* l = Layer::create();
    EXPECT_EQ(l->getContentSize(), Size(640, 1136));
    l->setPosition(10, 20);
    // The position is the layer's lower-left corner. Were a centre anchor applied, the box would
    // start at (-310, -548) instead.
    EXPECT_EQ(l->getBoundingBox(), Rect(10, 20, 640, 1136));
}
