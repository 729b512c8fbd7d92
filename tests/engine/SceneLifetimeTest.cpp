// Scenes that are built and dropped, or passed over before they come in, leave
// nothing behind: no live objects, no held actions, no timers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/scene/LayerColor.h"

using namespace zv;
using zvtest::EngineTest;

namespace {

// What a recipe scene does while it is built: children with actions waiting
// for the scene to run, a timer, a repeating action on the scene itself.
Scene* busyScene(std::vector<std::string>* cleaned = nullptr) {
    struct Logging : Scene {
        std::vector<std::string>* log = nullptr;
        void cleanup() override {
            Scene::cleanup();
            if (log) log->push_back("cleanup");
        }
    };
    auto* scene = new Logging();
    scene->init();
    scene->autorelease();
    scene->log = cleaned;
    for (int i = 0; i < 5; ++i) {
        auto* layer = LayerColor::create(Color4B{10, 20, 30, 255});
        layer->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
        layer->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.2f), RemoveSelf::create()));
        auto* child = Node::create();
        child->runAction(MoveBy::create(2.f, Vec2(10, 0)));
        layer->addChild(child);
        scene->addChild(layer);
    }
    scene->scheduleOnce([](float) {}, 1.f, "later");
    scene->runAction(RepeatForever::create(DelayTime::create(1.f)));
    return scene;
}

struct Counts {
    size_t live, actions;
    bool operator==(const Counts& o) const { return live == o.live && actions == o.actions; }
};

class SceneLifetimeTest : public EngineTest {
protected:
    std::vector<std::string> cleaned;  // outlives the scenes (they may leave in TearDown)

    static Counts counts() {
        AutoreleasePool::instance().drain();
        return {Ref::getLiveCount(), director()->getActionManager()->getNumberOfRunningActions()};
    }
};

TEST_F(SceneLifetimeTest, ScenesBuiltAndDroppedLeaveNothing) {
    runScene();
    frames(1);
    const Counts before = counts();
    for (int i = 0; i < 1000; ++i) {
        RefPtr<Scene> scene(busyScene());
        AutoreleasePool::instance().drain();
    }
    const Counts after = counts();
    EXPECT_EQ(after.live, before.live);
    EXPECT_EQ(after.actions, before.actions);
}

// A scene replaced (or pushed over, or popped away) before the frame that
// would bring it in is cleaned up once and freed; the one that comes in runs.
TEST_F(SceneLifetimeTest, ScenesPassedOverBeforeTheNextFrameAreCleanedUpAndFreed) {
    struct Case {
        const char* name;
        void (*change)(Director*, Scene* passedOver, Scene* arriving);
    };
    const Case cases[] = {
        {"replaced twice", [](Director* d, Scene* a, Scene* b) { d->replaceScene(a); d->replaceScene(b); }},
        {"fade replaced", [](Director* d, Scene* a, Scene* b) { d->replaceScene(a, 1.f); d->replaceScene(b); }},
        {"replaced by a fade", [](Director* d, Scene* a, Scene* b) { d->replaceScene(a); d->replaceScene(b, 0.5f); }},
        {"pushed and popped", [](Director* d, Scene* a, Scene* b) { d->replaceScene(b); d->pushScene(a); d->popScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        runScene();
        frames(1);
        const Counts before = counts();
        cleaned.clear();
        Scene* arriving = nullptr;
        {
            Scene* passedOver = busyScene(&cleaned);
            arriving = busyScene();
            c.change(director(), passedOver, arriving);
        }
        advance(2.f);
        EXPECT_EQ(cleaned, std::vector<std::string>{"cleanup"});
        EXPECT_EQ(director()->getRunningScene(), arriving);
        EXPECT_TRUE(arriving->isRunning());
        // The arriving scene goes as well: back to the counts we started from.
        runScene();
        frames(1);
        const Counts after = counts();
        EXPECT_EQ(after.live, before.live);
        EXPECT_EQ(after.actions, before.actions);
    }
}

// A pending scene still in the stack under a pushed one is not passed over.
TEST_F(SceneLifetimeTest, APendingSceneLeftInTheStackComesBackOnPop) {
    runScene();
    Scene* below = busyScene(&cleaned);
    director()->replaceScene(below);
    director()->pushScene(Scene::create());
    frames(1);
    director()->popScene();
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_TRUE(cleaned.empty());
}

// Actions no longer keep their node: one removed by its own action in the
// middle of a step lives until the step is over, then it is freed.
TEST_F(SceneLifetimeTest, ANodeThatRemovesItselfIsFreedAfterItsStep) {
    Scene* scene = runScene();
    frames(1);
    const size_t before = counts().live;
    auto* n = Node::create();
    scene->addChild(n);
    bool ran = false;
    n->runAction(Sequence::create(RemoveSelf::create(false), CallFunc::create([&ran, n] {
        n->setPositionX(5.f);  // still alive: the step holds it
        ran = true;
    })));
    frames(2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(counts().live, before);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

}  // namespace
