// A recipe-scene step played end to end on the virtual clock: a tap on a button
// bounces it, the bounce's end starts a fade to the next scene, and the next scene
// opens its input with a timed call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

using namespace zv;

namespace {

class Flow : public zvtest::EngineTest {};

struct Screen {
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    Node* button = nullptr;
    int taps = 0;
};

Screen makeScreen(std::vector<std::string>& log, const std::string& name) {
    Screen s;
    s.scene = Scene::create();
    s.layer = Layer::create();
    s.scene->addChild(s.layer);
    s.button = Node::create();
    s.button->setContentSize(Size(100, 60));
    s.button->setAnchorPoint(Vec2(0.5f, 0.5f));
    s.button->setPosition(320, 100);
    s.layer->addChild(s.button, 10);
    auto* listener = EventListenerTouchAllAtOnce::create();
    Node* button = s.button;
    listener->onTouchesEnded = [&log, name, button](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) {
            const bool tap = t->getLocation().distance(t->getStartLocation()) < 10.f;
            if (!tap || !button->getBoundingBox().containsPoint(t->getLocation())) continue;
            log.push_back(name + ".tap");
            button->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.f),
                                               CallFunc::create([&log, name] { log.push_back(name + ".next"); })));
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, s.layer);
    return s;
}

}  // namespace

TEST_F(Flow, TapBounceFadeAndTouchGate) {
    std::vector<std::string> log;
    Screen first = makeScreen(log, "first");
    director()->setArrivingSceneScaleProvider([] { return 0.9f; });
    director()->runWithScene(first.scene);
    Screen second = makeScreen(log, "second");
    RefPtr<Scene> holdSecond(second.scene);

    EventDispatcher* input = director()->getEventDispatcher();
    auto tap = [&](float x, float y) {
        // Touch positions are in design units; this view is one pixel per unit.
        view->down(1, x, 1136 - y);
        frames(1);
        view->up(1, x, 1136 - y);
    };
    tap(320, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"first.tap"}));
    advance(0.2f);
    EXPECT_NEAR(first.button->getScale(), 0.9f, 1e-4);
    advance(0.2f);
    EXPECT_EQ(log.back(), "first.next");
    EXPECT_EQ(first.button->getScale(), 1.f);

    // The next scene switches input off for its intro and on again after 1 s.
    second.layer->scheduleOnce([&](float) { input->setEnabled(true); }, 1.f, "set_touch_on");
    director()->replaceScene(second.scene, 0.5f);
    tap(320, 100);  // lands while the fade plays: nobody hears it
    EXPECT_FALSE(input->isEnabled());
    EXPECT_EQ(log.back(), "first.next");
    advance(0.5f);
    EXPECT_EQ(director()->getRunningScene(), second.scene);
    EXPECT_FLOAT_EQ(second.scene->getScaleY(), 0.9f);
    EXPECT_TRUE(input->isEnabled());  // the fade's end opened input
    input->setEnabled(false);          // the scene's intro closes it again
    tap(320, 100);
    EXPECT_EQ(log.back(), "first.next");
    advance(1.f);
    EXPECT_TRUE(input->isEnabled());
    // On the y-squashed scene the button shows lower; a touch where it shows maps
    // back onto it in the layer's space.
    const Vec2 shown = second.button->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(shown.y, 568 + (100 - 568) * 0.9f, 1e-3);
    const Vec2 back = second.layer->convertToNodeSpace(shown);
    EXPECT_NEAR(back.x, 320, 1e-3);
    EXPECT_NEAR(back.y, 100, 1e-3);
    tap(320, 100);
    EXPECT_EQ(log.back(), "second.tap");
}
