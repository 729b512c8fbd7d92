#include "game/menus/Level_Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/RecipeFrame.h"
#include "game/host/CommanBridge.h"
#include "game/menus/Main_Scrren.h"
#include "game/menus/MenuCommon.h"

using namespace layout;
using namespace menu_layout;
using T = Level_Screen::Timing;

// --- carts and recipes ---------------------------------------------------------------

const CartRecipe* cartRecipe(int cart) {
    for (const CartRecipe& row : kCartRecipes)
        if (row.cart == cart) return &row;
    return nullptr;
}

zv::Scene* createCartScene(int cart) {
    const CartRecipe* row = cartRecipe(cart);
    if (!row) return nullptr;
    auto create = recipeFrameWiring().createFirstScene;
    return create ? create(row->whichLevel) : nullptr;
}

// --- the level select ------------------------------------------------------------------

namespace {
constexpr const char* kNextView = "next_View";
constexpr const char* kTouchOn = "set_touch_on";
constexpr const char* kBubbles = "Bubble_Effect";

bool boxHolds(const zv::Node* node, const zv::Vec2& point) {
    if (!node || !node->isVisible()) return false;
    const zv::Rect box = node->getBoundingBox();
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(point);
}
}  // namespace

zv::Scene* Level_Screen::createScene() {
    zv::Scene* scene = zv::Scene::create();
    if (!scene) return nullptr;
    if (Level_Screen* layer = create()) scene->addChild(layer);
    return scene;
}

Level_Screen* Level_Screen::create() { return zv::createAutoreleased<Level_Screen>(); }

bool Level_Screen::init() {
    if (!zv::Layer::init()) return false;
    zv::EventDispatcher* dispatcher = zv::Director::getInstance()->getEventDispatcher();

    auto* keys = zv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](zv::KeyCode key, zv::Event*) {
        onKeyReleased(static_cast<int>(key), key == zv::KeyCode::KEY_BACK);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    touchListener_ = zv::EventListenerTouchAllAtOnce::create();
    touchListener_->onTouchesBegan = [this](const std::vector<zv::Touch*>& list, zv::Event*) {
        if (!list.empty() && list[0]) onTouchBegan(convertTouchToNodeSpace(list[0]));
    };
    touchListener_->onTouchesMoved = [this](const std::vector<zv::Touch*>& list, zv::Event*) {
        if (!list.empty() && list[0]) onTouchMoved(convertTouchToNodeSpace(list[0]));
    };
    touchListener_->onTouchesEnded = [this](const std::vector<zv::Touch*>& list, zv::Event*) {
        if (!list.empty() && list[0]) onTouchEnded(convertTouchToNodeSpace(list[0]));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);

    buildStreet();

    // Intro pan from the first cart to the last, with touches off meanwhile.
    street_->runAction(zv::MoveTo::create(T::kPan, zv::Vec2(T::kPanX, GameLayerPositionY)));
    set_touch_off();
    scheduleOnce([this](float) { set_touch_on(); }, T::kTouchOn, kTouchOn);
    startSwipeHint();

    home_->runAction(zv::Sequence::create(
        zv::DelayTime::create(Home::kDelay),
        zv::MoveTo::create(Home::kSlide, L(Home::kX, Home::kY) - zv::Vec2(0.f, LongdeviceScaleYDiff))));

    schedule([this](float) { Bubble_Effect(); }, Bubbles::kEvery, zv::Scheduler::REPEAT_FOREVER, Bubbles::kFirst,
             kBubbles);
    return true;
}

void Level_Screen::buildStreet() {
    street_ = zv::Layer::create();
    street_->setPosition(GameLayerPositionX, GameLayerPositionY);
    addChild(street_, 0);

    float x = Street::kFirstX;
    float step = 0.f;
    for (int i = 1; i <= Street::kBackgrounds; ++i) {
        zv::Sprite* bg = zv::Sprite::create(i % 2 == 1 ? Street::kOddBackground : Street::kEvenBackground);
        bg->setPosition(x, Street::kFirstY);
        street_->addChild(bg, Street::kBackgroundZ);
        backgrounds_[i - 1] = bg;
        if (i == 1) step = bg->getContentSize().width;
        x += step;
    }
    addStreetBleed();

    for (int i = 1; i <= 4; ++i) {
        zv::Sprite* c = zv::Sprite::create(zv::format(Street::kCartFormat, i));
        c->setPosition(Street::kCarts[i - 1]);
        c->setTag(i);
        street_->addChild(c, Street::kCartZ);
        carts_[i - 1] = c;
    }

    home_ = zv::Sprite::create(Home::kPicture);
    home_->setPosition(L(Home::kStartX, Home::kY) - zv::Vec2(0.f, LongdeviceScaleYDiff));
    addChild(home_, Home::kZ);

    star_ = zv::ParticleSystem::create(Street::kStarFile);
    if (star_) {
        star_->setPosition(L(Street::kStarX, Street::kStarY));
        star_->setGlobalZOrder(Street::kStarGlobalZ);
        star_->stopSystem();
        street_->addChild(star_, Street::kStarZ);
    }
}

// The street is 1136 units high and ends where its first and last pictures
// end, but tall phones show more sky and road, and tablets see past both ends
// of it. Mirror images of the pictures' edges fill that room, so no bare band
// shows; they are children of the backgrounds and move with the street.
// The sky's mirror is stretched upwards from the seam: the room of the
// tallest screens then shows only the pictures' top rows of sky, not the
// clouds and the shops' cone balls hanging upside down from the top edge.
void Level_Screen::addStreetBleed() {
    const bool tall = GameLayerPositionY > 0.f;
    const bool wide = GameLayerPositionX > 0.f;
    if (!tall && !wide) return;
    auto mirror = [](zv::Sprite* bg, float dx, float dy, bool flipX, bool flipY) {
        zv::Sprite* copy = zv::Sprite::create(bg->getPictureName());
        const zv::Size size = bg->getContentSize();
        copy->setPosition(size.width * (0.5f + dx), size.height * (0.5f + dy));
        copy->setFlippedX(flipX);
        copy->setFlippedY(flipY);
        copy->setName("bleed");
        bg->addChild(copy, -1);
        return copy;
    };
    for (int i = 1; i <= Street::kBackgrounds; ++i) {
        zv::Sprite* bg = backgrounds_[i - 1];
        if (!bg) continue;
        if (tall) {
            zv::Sprite* sky = mirror(bg, 0.f, 1.f, false, true);
            sky->setAnchorPoint(zv::Vec2(0.5f, 0.f));
            sky->setPositionY(bg->getContentSize().height);
            sky->setScaleY(Street::kSkyStretch);
            mirror(bg, 0.f, -1.f, false, true);
        }
        if (wide && i == 1) mirror(bg, -1.f, 0.f, true, false);
        if (wide && i == Street::kBackgrounds) mirror(bg, 1.f, 0.f, true, false);
    }
}

void Level_Screen::set_touch_on() {
    if (touchListener_) touchListener_->setEnabled(true);
}

void Level_Screen::set_touch_off() {
    if (touchListener_) touchListener_->setEnabled(false);
}

bool Level_Screen::isTouchEnabled() const { return touchListener_ && touchListener_->isEnabled(); }

void Level_Screen::Bubble_Effect() {
    const int kind = zv::randomInt(1, Bubbles::kKinds);
    const int x = zv::randomInt(Bubbles::kMinX, Bubbles::kMaxX);
    zv::Sprite* bubble = zv::Sprite::create(zv::format(Bubbles::kFormat, kind));
    const zv::Vec2 from = L(static_cast<float>(x), Bubbles::kStartY);
    bubble->setPosition(from);
    street_->addChild(bubble, Bubbles::kZ);
    bubble->runAction(zv::Sequence::create(zv::MoveTo::create(Bubbles::kRise, zv::Vec2(from.x, Bubbles::kEndY * ry())),
                                           zv::RemoveSelf::create()));
}

void Level_Screen::onTouchBegan(const zv::Vec2& point) {
    touchStartX_ = point.x;
    lastTouchX_ = point.x;
    fingerDown_ = true;
    if (isReviewRunning || leaving_) return;
    if (!boxHolds(home_, point)) return;

    zv::AudioEngine::getInstance()->stopAllEffects();
    menu_sounds::play(menu_sounds::kTap);
    // Nothing more until the main menu is in; the fade switches input back on.
    zv::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    home_->runAction(layout::bounce(baseScale(), T::kBounce));
    leaveToMenu(T::kHomeFade);
}

void Level_Screen::onTouchMoved(const zv::Vec2& point) {
    // A finger that went down while touches were off (during the intro pan)
    // has no start here: following it would jump the street.
    if (!fingerDown_ || isReviewRunning) return;
    lastStep_ = point.x - lastTouchX_;
    const float candidate = street_->getPositionX() + lastStep_;
    float x = candidate;
    // The start of the street is GameLayerPositionX: 0 on phones, where this
    // is the plain "right of 0" rule; on tablets the street starts further
    // right, and measuring from 0 would snap every small step back to the
    // start, so the street could never be dragged away from it.
    if (candidate > std::max(Street::kRightLimit, GameLayerPositionX)) x = GameLayerPositionX;
    else if (candidate < Street::kLeftLimit) x = Street::kLeftStop;
    if (x != street_->getPositionX()) stopSwipeHint();
    street_->setPosition(x, GameLayerPositionY);
    lastTouchX_ = point.x;
}

void Level_Screen::startSwipeHint() {
    swipeHand_ = zv::Sprite::create(SwipeHint::kPicture);
    swipeHand_->setVisible(false);
    addChild(swipeHand_, SwipeHint::kZ);
    // Placed and shown anew each time round, so it only ever moves one way.
    auto* swipe = zv::Sequence::create(zv::Place::create(L(SwipeHint::kFromX, SwipeHint::kY)), zv::Show::create(),
                                       zv::MoveTo::create(SwipeHint::kSwipe, L(SwipeHint::kToX, SwipeHint::kY)),
                                       zv::Hide::create(), zv::DelayTime::create(SwipeHint::kPause), nullptr);
    zv::RefPtr<zv::ActionInterval> held(swipe);
    zv::Sprite* hand = swipeHand_;
    swipeHand_->runAction(zv::Sequence::create(zv::DelayTime::create(T::kTouchOn + SwipeHint::kWait),
                                               zv::CallFunc::create([hand, held] {
                                                   hand->runAction(zv::RepeatForever::create(held.get()));
                                               }),
                                               nullptr));
}

void Level_Screen::stopSwipeHint() {
    if (!swipeHand_) return;
    swipeHand_->stopAllActions();
    swipeHand_->setVisible(false);
}

void Level_Screen::onTouchEnded(const zv::Vec2& point) {
    const bool seen = fingerDown_;
    fingerDown_ = false;
    if (!seen || isReviewRunning || leaving_) return;
    // Only the whole units count: a slip of 4.9 is still a tap, 5 is a drag.
    const float moved = std::fabs(point.x - touchStartX_);
    if (!(moved < 1e6f) || static_cast<int>(moved) > T::kTapSlack) return;

    const zv::Vec2 inStreet = street_->convertToNodeSpace(convertToWorldSpace(point));
    for (int i = 1; i <= 4; ++i) {
        zv::Sprite* c = carts_[i - 1];
        if (!boxHolds(c, inStreet) || c->getNumberOfRunningActions() > 0) continue;
        set_touch_off();
        selected_ = i;
        menu_sounds::play(menu_sounds::kSparkle);
        c->runAction(layout::bounce(baseScale(), T::kBounce));
        if (star_) {
            star_->setPosition(c->getPosition());
            star_->resetSystem();
        }
        scheduleOnce([this](float) { next_View(); }, T::kCartDelay, kNextView);
        return;
    }
}

void Level_Screen::next_View() {
    if (leaving_) return;
    const CartRecipe* row = cartRecipe(selected_);
    if (!row) return;
    // Set first: the recipe's scenes read it from their creation on.
    Which_Level = row->whichLevel;
    zv::Scene* scene = createCartScene(selected_);
    if (!scene) return;
    leaving_ = true;
    zv::Director::getInstance()->replaceScene(scene, T::kRecipeFade);
}

void Level_Screen::onKeyReleased(int keyCode, bool isBack) {
    zv::log("Key with keycode %d released", keyCode);
    if (!isBack) return;
    if (isReviewRunning) {
        CommanBridge::getInstance()->Remove_ReviewPopUP();
        return;
    }
    if (leaving_) return;
    zv::AudioEngine::getInstance()->stopAllEffects();
    leaveToMenu(T::kBackFade);
}

void Level_Screen::leaveToMenu(float fade) {
    leaving_ = true;
    // A cart tapped just before goes no further.
    unschedule(kNextView);
    if (zv::Scene* menu = Main_Scrren::createScene()) zv::Director::getInstance()->replaceScene(menu, fade);
}
