#include "game/scenes/finishing/Drow_View.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"

namespace {

using K = Drow_View_Layout;
using T = Drow_View_Timing;

std::string numbered(const char* format, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string numbered(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

zv::Vec2 farOffScreen() { return zv::Vec2(float(zv::randomInt(9000, 9999)), float(zv::randomInt(9000, 9999))); }

zv::ActionInterval* pulse(float scale, float base) {
    return zv::Sequence::create(zv::ScaleTo::create(T::kTabPulse, scale * base),
                                zv::ScaleTo::create(T::kTabPulse, base), nullptr);
}

// Starts `forever` on `node` after `delay` seconds.
void runForeverAfter(zv::Node* node, float delay, zv::ActionInterval* forever) {
    forever->retain();
    node->runAction(zv::Sequence::create(zv::DelayTime::create(delay), zv::CallFunc::create([node, forever] {
                                             node->runAction(zv::RepeatForever::create(forever));
                                             forever->release();
                                         }),
                                         nullptr));
}

}  // namespace

zv::Color3B trailColour(int chocolate) {
    if (chocolate < 0 || chocolate > 11) {
        ZV_LOG_WARN("Drow_View: Candy_1_Chock_Int is %d, not 0 to 11; the trail takes row 0", chocolate);
        chocolate = 0;
    }
    const int* row = color_Code[chocolate];
    return zv::Color3B{static_cast<uint8_t>(row[0]), static_cast<uint8_t>(row[1]), static_cast<uint8_t>(row[2])};
}

std::vector<zv::Vec2> strokeDots(const zv::Vec2& last, const zv::Vec2& now, float lift) {
    std::vector<zv::Vec2> dots;
    const float d = last.distance(now);
    if (!(d > 2.f)) return dots;
    const int n = static_cast<int>(d);
    dots.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float f = static_cast<float>(i) / d;
        dots.push_back(last + (now - last) * f + zv::Vec2(0, lift));
    }
    return dots;
}

zv::Scene* Drow_View::createScene() { return createRecipeScene<Drow_View>(); }

Drow_View::Drow_View() : RecipeSceneLayer(*findRecipeFrame("Drow_View")) {}

zv::Sprite* Drow_View::icon(int t, int j) const {
    if (t < 1 || t > K::kTabs) return nullptr;
    const auto& icons = tabs_[static_cast<size_t>(t - 1)].icons;
    return j >= 1 && j <= static_cast<int>(icons.size()) ? icons[static_cast<size_t>(j - 1)] : nullptr;
}

bool Drow_View::buildScene() {
    using namespace recipe_layout;
    const zv::Vec2 centre = L(K::kBoardX, K::kBoardY);

    // The scene's own background, filling the screen like the frame's.
    zv::Sprite* background = zv::Sprite::create("Play_Bg.png");
    background->setScale(sx() * BackgroundScale, sy() * BackgroundScale);
    background->setPosition(centre);
    addChild(background, 0);

    treat_ = Candy_1_Treat::build(Candy_1_Chock_Int, 255);
    treat_.cap->setScale(K::kTreatScale);
    treat_.cap->setPosition(L(K::kTreatX, K::kTreatY));
    addChild(treat_.cap, K::kTreatZ);

    board_ = zv::Sprite::create("Color_Bg_1.png");
    board_->setScale(sx(), sy());
    board_->setPosition(centre);
    addChild(board_, 0);

    const zv::Size boardSize = board_->getContentSize();
    paint_ = zv::RenderTexture::create(static_cast<int>(boardSize.width), static_cast<int>(boardSize.height));
    if (!paint_) return false;
    paint_->clear(0, 0, 0, 0);
    paint_->setPosition(boardSize.width / 2, boardSize.height / 2);
    board_->addChild(paint_, K::kPaintZ);

    dot_ = zv::Sprite::create("DOT.png");
    dot_->setPosition(K::kDotParkX, K::kDotParkY);
    dot_->setScale(K::kDotScale);
    dot_->setColor(trailColour(Candy_1_Chock_Int));
    addChild(dot_, K::kDotZ);

    mask_ = Mask_Sprite(this, "Color_Bg_1.png", "Play_Bg.png", zv::Vec2(K::kHoleX, K::kHoleY), centre, true,
                        BackgroundScale, K::kMaskZ);

    frame_ = zv::Sprite::create("Color_frame.png");
    frame_->setScale(sx(), sy());
    frame_->setPosition(centre);
    addChild(frame_, K::kFrameZ);

    panel_ = zv::Sprite::create("Frute_Penal.png");
    panel_->setScale(baseScale());
    panel_->setPosition(L(K::kPanelX, K::kPanelHighY));
    addChild(panel_, K::kPanelZ);
    for (int t = 1; t <= K::kTabs; ++t)
        if (!buildTab(t)) return false;
    return true;
}

bool Drow_View::buildTab(int t) {
    using namespace recipe_layout;
    Tab& tab = tabs_[static_cast<size_t>(t - 1)];
    tab.button = zv::Sprite::create(numbered("Drowing_Penal_Item_%d.png", t));
    tab.button->setScale(baseScale());
    tab.button->setPosition(L(K::kTabX[t - 1], K::kTabLowY));
    addChild(tab.button, K::kTabZ);

    const zv::Size panelSize = panel_->getContentSize();
    tab.view = zv::ScrollView::create(zv::Size(panelSize.width - 40, panelSize.height));
    if (!tab.view) return false;
    tab.view->setDirection(zv::ScrollView::Direction::HORIZONTAL);
    tab.view->setScale(baseScale());
    tab.view->setPosition(K::kScrollParkX, K::kScrollParkY);
    panel_->addChild(tab.view);

    float x = K::kIconFirstX;
    for (int j = 1; j <= Tab_Item_Count[static_cast<size_t>(t - 1)]; ++j) {
        zv::Sprite* icon = zv::Sprite::create(numbered("Drowing_Penal_Icon_%d_%d.png", t, j));
        icon->setScale(baseScale());
        icon->setPosition(x, K::kIconY);
        tab.view->addChild(icon);
        tab.icons.push_back(icon);
        x += icon->getContentSize().width + K::kIconGap;
    }
    // Content height: tab 1's first icon, for both tabs.
    const float height = t == 1 ? tab.icons.front()->getContentSize().height
                                : tabs_[0].icons.front()->getContentSize().height;
    tab.view->setContentSize(zv::Size(x - K::kContentTrim, height));
    tab.view->setContentOffset(
        zv::Vec2(-(tab.view->getContentSize().width - tab.view->getViewSize().width), 0.f));
    return true;
}

void Drow_View::selectTab(int t, float pulseScale, float pulseWait) {
    Tab& tab = tabs_[static_cast<size_t>(t - 1)];
    tab.view->setPosition(K::kScrollX, K::kScrollY);
    tab.view->setContentOffset(
        zv::Vec2(-(tab.view->getContentSize().width - tab.view->getViewSize().width), 0.f));
    tab.view->setContentOffsetInDuration(zv::Vec2::ZERO, T::kOpeningScroll);
    const float b = recipe_layout::baseScale();
    if (pulseWait > 0.f)
        runForeverAfter(tab.button, pulseWait, pulse(pulseScale, b));
    else
        tab.button->runAction(zv::RepeatForever::create(pulse(pulseScale, b)));
}

void Drow_View::startScene() {
    using namespace recipe_layout;
    panel_->runAction(zv::Sequence::create(zv::DelayTime::create(T::kPanelWait),
                                           zv::MoveTo::create(T::kPanelSlide, L(K::kPanelX, K::kPanelY)),
                                           nullptr));
    for (int t = 1; t <= K::kTabs; ++t) {
        zv::Sprite* button = tabs_[static_cast<size_t>(t - 1)].button;
        button->runAction(zv::Sequence::create(
            zv::DelayTime::create(T::kTabWait + T::kTabStep * static_cast<float>(t)),
            zv::MoveTo::create(T::kTabRise, zv::Vec2(button->getPositionX(), K::kTabY * ry())), nullptr));
    }
    selectTab(1, T::kFirstTabPulseScale, T::kTabPulseWait);

    if (zv::Sprite* hand = hintHand()) {
        hand->setVisible(true);
        hand->setTag(K::kHandTag);
        hand->setPosition(farOffScreen());
        reorderChild(hand, K::kHandZ);
        runForeverAfter(hand, T::kHandWait,
                        zv::Sequence::create(zv::Place::create(L(K::kHandFromX, K::kHandFromY)),
                                             zv::MoveTo::create(T::kHandStroke, L(K::kHandToX, K::kHandToY)),
                                             nullptr));
    }
}

zv::Vec2 Drow_View::completionParticlePosition() const {
    return recipe_layout::L(K::kParticleX, K::kParticleY);
}

zv::Vec2 Drow_View::toBoard(const zv::Vec2& layerPoint) const {
    return board_->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

void Drow_View::touchBegan(const zv::Vec2& point) {
    if (nextButtonHit(point)) {
        pressNext();
        // The press ends with the button gone.
        nextButton()->runAction(zv::Sequence::create(zv::DelayTime::create(2 * RecipeFrameLayout::kNextBounce),
                                                     zv::Hide::create(), nullptr));
        return;
    }
    if (treat_.cap->getBoundingBox().containsPoint(point)) {
        pickUpTreat(point);
        return;
    }
    if (Stamp_Mode && board_->getBoundingBox().containsPoint(point)) {
        placeStamp(point);
        return;
    }
    for (int t = 1; t <= K::kTabs; ++t)
        if (t != Tab_No && tabs_[static_cast<size_t>(t - 1)].button->getBoundingBox().containsPoint(point)) {
            switchTab(t);
            return;
        }
}

void Drow_View::pickUpTreat(const zv::Vec2& point) {
    Stamp_Mode = false;
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        hand->setVisible(false);
        hand->setPosition(farOffScreen());
    }
    Brush_Last = toBoard(point);
    // The tap test of a release measures from the last trail point.
    Touch_Start = point;
    Brush_Down = true;
}

void Drow_View::touchMoved(const zv::Vec2& point) {
    if (Brush_Down) paint(point);
}

void Drow_View::paint(const zv::Vec2& point) {
    treat_.cap->setPosition(point);
    Brush_Now = toBoard(point);
    playGuardedEffect("Brush_Sound.mp3", T::kBrushSoundGuard);

    const std::vector<zv::Vec2> dots = strokeDots(Brush_Last, Brush_Now, K::kTrailLift);
    if (!dots.empty()) {
        zv::Scene* running = zv::Director::getInstance()->getRunningScene();
        if (running) running->setScaleY(1.f);
        const zv::Vec2 park = dot_->getPosition();
        paint_->begin();
        for (const zv::Vec2& at : dots) {
            dot_->setPosition(at);
            paint_->drawNode(dot_);
        }
        paint_->end();
        dot_->setPosition(park);
        dabs_ += static_cast<long long>(dots.size());
        scale_Change();
    }
    Brush_Last = Brush_Now;
    Touch_Start = point;
}

void Drow_View::putDownTreat() {
    using namespace recipe_layout;
    treat_.cap->setPosition(L(K::kTreatX, K::kTreatY));
    Brush_Down = false;
    Brush_Last = Brush_Now = zv::Vec2(K::kRestX * rx(), K::kRestY * ry());
}

void Drow_View::placeStamp(const zv::Vec2& point) {
    zv::AudioEngine::getInstance()->playEffect("Color fill tap.mp3");
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        hand->setVisible(false);
    }
    zv::Sprite* stamp = zv::Sprite::create(numbered("Drowing_Use_item_%d_%d.png", Tab_No, Item_No));
    stamp->setPosition(toBoard(point));
    stamp->setScale(0.f);
    stamp->runAction(zv::ScaleTo::create(T::kStampGrow, recipe_layout::baseScale()));
    board_->addChild(stamp, K::kStampZ);
    stamps_.push_back(stamp);
    showNextWhenBothTabsUsed();
}

void Drow_View::touchEnded(const zv::Vec2& point) {
    const bool picked = isTap(point) && pickItem(point);
    (void)picked;
    // A release always puts the treat back, also when it ends as a tap on the
    // panel: otherwise the treat would stay held with no finger on it.
    if (Brush_Down) putDownTreat();
}

bool Drow_View::pickItem(const zv::Vec2& point) {
    Tab& tab = tabs_[static_cast<size_t>(Tab_No - 1)];
    const zv::Vec2 world = convertToWorldSpace(point);
    const zv::Vec2 inPanel = panel_->convertToNodeSpace(world);
    const zv::Rect window(tab.view->getPosition(), tab.view->getViewSize());
    if (!window.containsPoint(inPanel)) return false;
    const zv::Vec2 inContent = tab.view->convertToNodeSpace(world) - tab.view->getContentOffset();
    bool any = false;
    for (size_t i = 0; i < tab.icons.size(); ++i) {
        zv::Sprite* icon = tab.icons[i];
        if (!icon->getBoundingBox().containsPoint(inContent)) continue;
        any = true;
        const int j = static_cast<int>(i) + 1;
        zv::AudioEngine::getInstance()->playEffect("color tap.mp3");
        Item_No = j;
        if (Tab_No == 2) {
            Stamp_Mode = true;
            if (zv::Sprite* hand = hintHand()) {
                hand->stopAllActions();
                hand->setPosition(recipe_layout::L(K::kStampHandX, K::kStampHandY));
                hand->runAction(zv::RepeatForever::create(zv::Blink::create(T::kBlink, 1)));
            }
        } else {
            board_->setTexture(numbered("Color_Bg_%d.png", j));
            if (zv::ParticleSystem* sparkle = completionParticle()) {
                sparkle->setPosition(board_->getPosition());
                sparkle->resetSystem();
            }
            zv::AudioEngine::getInstance()->playEffect("particle_sparkle.mp3");
        }
        Tab_Used[static_cast<size_t>(Tab_No - 1)] = true;
        const float b = recipe_layout::baseScale();
        icon->runAction(zv::Sequence::create(zv::ScaleTo::create(T::kIconBounce, 0.9f * b),
                                             zv::ScaleTo::create(T::kIconBounce, b), nullptr));
        set_touch_off();
        scheduleTouchOn(T::kPickGate);
        showNextWhenBothTabsUsed();
    }
    return any;
}

void Drow_View::switchTab(int t) {
    Stamp_Mode = false;
    zv::AudioEngine::getInstance()->playEffect("leaves drag.mp3");
    Tab& old = tabs_[static_cast<size_t>(Tab_No - 1)];
    old.button->stopAllActions();
    old.view->setPosition(K::kScrollAwayX, K::kScrollParkY);
    Tab_No = t;
    Item_No = 0;
    selectTab(t, T::kTabPulseScale, 0.f);
    set_touch_off();
    scheduleTouchOn(T::kPickGate);
}

void Drow_View::showNextWhenBothTabsUsed() {
    if (Tab_Used[0] && Tab_Used[1] && nextButton()) nextButton()->setVisible(true);
}
