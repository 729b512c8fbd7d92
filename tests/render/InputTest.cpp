// Menus and scroll views hear touches through the engine's real input path:
// the view turns window pixels into design units and the dispatcher delivers.

#include <gtest/gtest.h>

#include "RenderHarness.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

using namespace zv;
using zvtest::fixture;

namespace {

// Puts a pretend window under the real director, so that a test can press at a design position and
// see what the nodes do. FingerView turns the position into window pixels and calls the view's own
// touch handlers, while LiveScene resets the shared director, installs the view and starts an
// empty scene. Tests run a frame after adding or removing nodes and only then send touches.
class FingerView : public GLView {
public:
    static FingerView* create() {
        auto* v = new FingerView();
        v->setFrameSize(160, 160);
        // Frame and design size are equal, so the scale is 1 and only the y axis differs between
        // the two.
        v->setDesignResolutionSize(160, 160, ResolutionPolicy::EXACT_FIT);
        // The caller has to keep a reference before the pool is drained, as view_ does in SetUp.
        v->autorelease();
        return v;
    }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    // Design units in, window pixels (y down) out.
    void down(float x, float y) { send(0, x, y); }
    void move(float x, float y) { send(1, x, y); }
    void up(float x, float y) { send(2, x, y); }

private:
    // One finger with the same id in every phase, so that a move or release continues the touch
    // begun before. Design height 84 goes in as pixel row 76.
    void send(int phase, float x, float y) {
        int id = 0;
        float wy = 160.f - y;
        if (phase == 0) handleTouchesBegin(1, &id, &x, &wy);
        else if (phase == 1) handleTouchesMove(1, &id, &x, &wy);
        else handleTouchesEnd(1, &id, &x, &wy);
    }
};

class LiveScene : public testing::Test {
protected:
    void SetUp() override {
        Director* d = Director::getInstance();
        // The director is shared by all tests in the process, so whatever an earlier one left is
        // dropped first.
        d->reset();
        view_ = FingerView::create();
        d->setOpenGLView(view_.get());
        scene_ = Scene::create();
        d->runWithScene(scene_.get());
        frame();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        // The input switch is put back on, so a test that ends with it off cannot silence the ones
        // after it.
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
    }
    // A fixed step lets tests count time in frames, 60 to the second, whatever the machine's
    // speed.
    void frame() { Director::getInstance()->mainLoop(1.f / 60.f); }

    RefPtr<FingerView> view_;
    RefPtr<Scene> scene_;
};

TEST_F(LiveScene, MenuItemPressedThroughTheDispatcherOnlyWhileInputIsOn) {
    int presses = 0;
    MenuItemImage* item = MenuItemImage::create(fixture("card.png"), fixture("stripes.png"),
                                                [&](Ref*) { ++presses; });
    item->setPosition(80, 80);
    Menu* menu = Menu::create({item});
    scene_->addChild(menu);
    // A frame passes before the first touch, so that the menu is already part of the running
    // scene.
    frame();
    view_->down(82, 84);
    EXPECT_EQ(item->getPictureName(), fixture("stripes.png")) << "pressed picture while held";
    view_->up(82, 84);
    EXPECT_EQ(presses, 1);

    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    view_->down(82, 84);
    view_->up(82, 84);
    EXPECT_EQ(presses, 1) << "the global input switch is off";
    Director::getInstance()->getEventDispatcher()->setEnabled(true);

    // The raw menu and item pointers are not used from here on, since the scene may have held the
    // last reference.
    menu->removeFromParent();
    frame();
    view_->down(82, 84);
    view_->up(82, 84);
    EXPECT_EQ(presses, 1) << "a menu that left the scene hears nothing";
}

TEST_F(LiveScene, ScrollViewFollowsADragAndAnimatesItsOffset) {
    ScrollView* sv = ScrollView::create(Size(100, 40));
    sv->setDirection(ScrollView::Direction::HORIZONTAL);
    sv->setContentSize(Size(300, 40));
    sv->setPosition(30, 60);
    scene_->addChild(sv);
    frame();
    view_->down(100, 80);
    view_->move(90, 85);
    // The first move covers just the 10 units that start a scroll. The result counts from where
    // the finger went down, 60 - 100 = -40, and the 10 units upwards are dropped.
    view_->move(60, 90);
    view_->up(60, 90);
    EXPECT_EQ(sv->getContentOffset(), Vec2(-40, 0));

    sv->setContentOffsetInDuration(Vec2(-200, 0), 1.f);
    for (int i = 0; i < 30; ++i) frame();
    // From -40 to -200, half the way is -120. One frame is worth about 2.7 units, so being a
    // single frame off already fails.
    EXPECT_NEAR(sv->getContentOffset().x, -120.f, 1.f) << "half way after half the time";
    // 70 frames in all run past the one second, so the offset must land exactly on its goal and
    // stay there.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(sv->getContentOffset(), Vec2(-200, 0));

    sv->setTouchEnabled(false);
    view_->down(100, 80);
    // With touch on, this drag would have brought the offset to -160.
    view_->move(140, 80);
    view_->up(140, 80);
    EXPECT_EQ(sv->getContentOffset(), Vec2(-200, 0)) << "touch scrolling off";
}

}  // namespace
