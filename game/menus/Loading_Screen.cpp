#include "game/menus/Loading_Screen.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/ads/AdNetwork.h"
#include "game/core/Globals.h"
#include "game/menus/Level_Screen.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/RatePopup.h"

using namespace layout;
using namespace menu_layout;

zv::Scene* Loading_Screen::createScene() {
    zv::Scene* scene = zv::Scene::create();
    if (!scene) return nullptr;
    if (Loading_Screen* layer = create()) scene->addChild(layer);
    return scene;
}

Loading_Screen* Loading_Screen::create() { return zv::createAutoreleased<Loading_Screen>(); }

zv::Vec2 Loading_Screen::barPosition() {
    return zv::Vec2(rx() * Layout::kBarX, ry() * Layout::kBarY + GameLayerPositionY - LongdeviceScaleYDiff);
}

bool Loading_Screen::init() {
    if (!zv::Layer::init()) return false;

    // Touches are heard and ignored; there is no key listener, so back does nothing.
    auto* touches = zv::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [](const std::vector<zv::Touch*>&, zv::Event*) {};
    touches->onTouchesMoved = [](const std::vector<zv::Touch*>&, zv::Event*) {};
    touches->onTouchesEnded = [](const std::vector<zv::Touch*>&, zv::Event*) {};
    zv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    background_ = zv::Sprite::create(Layout::kBackground);
    background_->setPosition(L(Layout::kBackgroundX, Layout::kBackgroundY));
    coverVisibleArea(background_);
    addChild(background_, Layout::kBackgroundZ);

    const zv::Vec2 at = barPosition();
    frame_ = zv::Sprite::create(Layout::kFrame);
    frame_->setPosition(at);
    addChild(frame_, Layout::kBarZ);

    bar_ = zv::ProgressTimer::create(zv::Sprite::create(Layout::kBar));
    if (!bar_) return false;
    bar_->setType(zv::ProgressTimer::Type::BAR);
    bar_->setPercentage(0.f);
    bar_->setMidpoint(zv::Vec2(0.f, 0.5f));
    bar_->setBarChangeRate(zv::Vec2(1.f, 0.f));
    bar_->setPosition(at);
    addChild(bar_, Layout::kBarZ);
    bar_->runAction(zv::Sequence::create(zv::ProgressFromTo::create(Layout::kFillSeconds, 0.f, 100.f),
                                         zv::CallFunc::create([this] { openLevelSelect(); })));

    // A rate popup that was open in the previous scene no longer blocks the level select.
    isReviewRunning = false;

    runAction(zv::Sequence::create(zv::DelayTime::create(Layout::kAdDelay),
                                   zv::CallFunc::create([] { AdNetwork::getInstance()->showFullAd(); })));
    return true;
}

void Loading_Screen::openLevelSelect() {
    if (left_) return;
    left_ = true;
    zv::Director* director = zv::Director::getInstance();
    // The ad layer may have offered the rate popup here instead of an
    // interstitial. It goes with the player into the level select, which it is
    // meant to block, rather than vanishing and leaving isReviewRunning set
    // with nothing on screen to close.
    zv::Scene* here = getScene();
    const bool popupShown = here && here->getChildByName(kRatePopupName) != nullptr;
    zv::Scene* next = Level_Screen::createScene();
    if (!next) return;
    if (popupShown) {
        if (RatePopup* popup = RatePopup::create()) {
            popup->setName(kRatePopupName);
            next->addChild(popup, kRatePopupZ);
        }
    }
    director->replaceScene(next);
}
