#include "game/scenes/finishing/Drow_View.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Pictures.h"

namespace {

using K = Drow_View_Layout;

// Stencil pixels at or below this alpha do not cut (soft picture edges).
constexpr float kMaskAlphaThreshold = 0.05f;

// One beat, out to the scaled size and back. It ends at the base scale, so it can be repeated
// without drift.
zv::ActionInterval* pulse(float scale) {
    const float b = layout::baseScale();
    return zv::Sequence::create(zv::ScaleTo::create(K::kTabPulse, scale * b), zv::ScaleTo::create(K::kTabPulse, b),
                                nullptr);
}

// Starts `forever` on `node` after `delay` seconds (a forever action cannot end a sequence).
void runForeverAfter(zv::Node* node, float delay, zv::ActionInterval* forever) {
    // The action is not running yet, so this reference, copied into the callback, keeps it alive
    // until the delay is over.
    zv::RefPtr<zv::ActionInterval> held(forever);
    node->runAction(zv::Sequence::create(zv::DelayTime::create(delay), zv::CallFunc::create([node, held] {
                                             node->runAction(zv::RepeatForever::create(held.get()));
                                         }),
                                         nullptr));
}

}  // namespace

// An index outside 0 to 11 is replaced by 0 before color_Code is read.
zv::Color3B trailColour(int chocolate) {
    if (chocolate < 0 || chocolate > 11) {
        ZV_LOG_WARN("Drow_View: Candy_1_Chock_Int is %d, not 0 to 11; the trail takes row 0", chocolate);
        chocolate = 0;
    }
    const int* row = color_Code[chocolate];
    return zv::Color3B{static_cast<uint8_t>(row[0]), static_cast<uint8_t>(row[1]), static_cast<uint8_t>(row[2])};
}

// Gives one dot per whole unit of distance, starting at the old point and leaving out the new one.
// From (0, 0) to (3.5, 0) the distance is 3.5, so n is 3 and the dots fall at x = 0, 1 and 2, each
// raised by lift. The next stroke starts from the point left out.
std::vector<zv::Vec2> strokeDots(const zv::Vec2& last, const zv::Vec2& now, float lift) {
    std::vector<zv::Vec2> dots;
    const float d = last.distance(now);
    // Written as a negation so that a distance that is not a number also returns here, before the
    // cast to int.
    if (!(d > 2.f)) return dots;
    const int n = static_cast<int>(d);
    dots.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) dots.push_back(last + (now - last) * (static_cast<float>(i) / d) + zv::Vec2(0, lift));
    return dots;
}

MaskSpriteNodes Drow_View::Mask_Sprite(const char* shape, const char* cover, const zv::Vec2& shapePos,
                                       const zv::Vec2& maskPos, bool inverted) {
    using namespace layout;
    MaskSpriteSetup setup;
    setup.shape = shape;
    setup.cover = cover;
    setup.maskPos = maskPos;
    setup.inverted = inverted;
    // The cover lies exactly over the background, whose scale fills the screen.
    setup.coverScale = zv::Vec2(sx() * BackgroundScale, sy() * BackgroundScale);
    setup.z = K::kMaskZ;
    // The :: is needed: inside the class the plain name means this method, not the shared
    // function.
    MaskSpriteNodes m = ::Mask_Sprite(this, setup);
    // The hole keeps its distance from the cover's centre, whatever the cover's size.
    if (m.outer && m.shape) {
        const zv::Size size = m.outer->getContentSize();
        // The cover's size is known only once the mask is built, so the hole is placed afterwards.
        // With a scaled cover of 1000 x 1500 and a shapePos 50 below the frame's centre, the hole
        // goes to (500, 700).
        m.shape->setPosition(zv::Vec2(size.width, size.height) * 0.5f + (shapePos - K::kHoleFrameCentre));
    }
    return m;
}

bool Drow_View::buildScene() {
    using namespace layout;
    setName(frameRow().scene);
    const mech::NodeSet nodes = mech::buildNodes(this, kDrowViewNodes);
    // The scene's own background fills the screen as the frame's would.
    if (zv::Sprite* background = nodes.sprite("background"))
        background->setScale(sx() * BackgroundScale, sy() * BackgroundScale);
    board_ = nodes.sprite("board");
    dot_ = nodes.sprite("paint dot");
    if (!board_ || !dot_) return false;
    dot_->setColor(trailColour(Candy_1_Chock_Int));

    // The brush: the recipe-1 treat as the chocolate scene coated it, upright, at half size.
    treat_ = buildCocoTreat(this, 1, K::kTreatRest);
    if (!treat_.treat || !treat_.coat) return false;
    treat_.treat->setRotation(0);
    treat_.treat->setScale(0.5f);
    reorderChild(treat_.treat, 10);
    setCocoCoat(treat_.coat, 1, Candy_1_Chock_Int);
    treat_.coat->setOpacity(255);

    const zv::Size boardSize = board_->getContentSize();
    // The texture has the board's size and is centred on it, so a point in board space is also the
    // point to draw at in the texture.
    paint_ = zv::RenderTexture::create(static_cast<int>(boardSize.width), static_cast<int>(boardSize.height));
    if (!paint_) return false;
    paint_->clear(0, 0, 0, 0);
    paint_->setPosition(boardSize.width / 2, boardSize.height / 2);
    board_->addChild(paint_, K::kPaintZ);

    // The hole keeps the outline of Color_Bg_1.png whichever background pickItem puts on the board
    // later.
    mask_ = Mask_Sprite("Color_Bg_1.png", "Play_Bg.png", K::kHole, K::kBoard, true);

    const mech::NodeSet top = mech::buildNodes(this, kDrowViewTopNodes);
    frame_ = top.sprite("board frame");
    panel_ = top.sprite("item panel");
    tabButtons_ = {top.sprite("tab 1"), top.sprite("tab 2")};
    // The frame may be missing, but the panel and both buttons are used without a check from
    // startScene on.
    if (!panel_ || !tabButtons_[0] || !tabButtons_[1]) return false;

    // Set up only after the treat exists, since the control takes its node. The callbacks switch
    // Brush_Down, which decides whether a move paints.
    drag_ = mech::DragControl(Drag_Type, this);
    drag_.add({.type = K::kBrushDrag, .node = treat_.treat, .rest = K::kTreatRest, .needsOpacityFlag = false,
               .onPick = [this] { Brush_Down = true; },
               .onSnapBack = [this] { putDownTreat(); }});
    brush_ = mech::RubProgress(mech::RubConfig{.sound = "Brush_Sound.mp3", .guard = mech::kBrushGuard},
                               [this](const char* file, float guard) { return playGuardedEffect(file, guard); },
                               [this] { return soundGuard(); });
    return buildTabs();
}

bool Drow_View::buildTabs() {
    static constexpr ItemPanelLayout kRows[K::kTabs] = {kDrowViewTabRow("Drowing_Penal_Icon_1_%d.png", 6),
                                                        kDrowViewTabRow("Drowing_Penal_Icon_2_%d.png", 10)};
    for (int t = 1; t <= K::kTabs; ++t) {
        ItemPanel& row = tabs_[size_t(t - 1)];
        row = ItemPanel::buildInPanel(kRows[t - 1], panel_);
        if (!row.isBuilt()) return false;
        // Both rows start parked; selectTab brings one into view.
        row.scrollView()->setPosition(K::kScrollPark);
    }
    return true;
}

// Only shows the row and starts the pulse. Hiding the row before it and setting Tab_No is left to
// switchTab; t must be 1 to kTabs.
void Drow_View::selectTab(int t, float pulseScale, float pulseWait) {
    ItemPanel& row = tabs_[size_t(t - 1)];
    row.scrollView()->setPosition(K::kScrollShown);
    row.runOpeningScroll(0.f, K::kOpeningScroll);
    zv::Sprite* button = tabButtons_[size_t(t - 1)];
    if (pulseWait > 0.f)
        runForeverAfter(button, pulseWait, pulse(pulseScale));
    else
        button->runAction(zv::RepeatForever::create(pulse(pulseScale)));
}

void Drow_View::startScene() {
    using namespace layout;
    panel_->runAction(zv::Sequence::create(zv::DelayTime::create(K::kPanelWait),
                                           zv::MoveTo::create(K::kPanelSlide, K::kPanelIn.point()), nullptr));
    for (int t = 1; t <= K::kTabs; ++t) {
        zv::Sprite* button = tabButtons_[size_t(t - 1)];
        button->runAction(zv::Sequence::create(
            zv::DelayTime::create(K::kTabWait + K::kTabStep * static_cast<float>(t)),
            zv::MoveTo::create(K::kTabRise, zv::Vec2(button->getPositionX(), K::kTabY * ry())), nullptr));
    }
    selectTab(1, K::kFirstTabPulseScale, K::kTabPulseWait);

    // The hand shows the brush stroke from the treat onto the board, over and over.
    if (zv::Sprite* hand = hintHand()) {
        hand->setVisible(true);
        hand->setTag(K::kHandTag);
        reorderChild(hand, K::kHandZ);
        runForeverAfter(hand, K::kHandWait,
                        zv::Sequence::create(zv::Place::create(K::kHandFrom.point()),
                                             zv::MoveTo::create(K::kHandStroke, K::kHandTo.point()), nullptr));
    }
    // No gate at creation: touches count as soon as the fade has ended.
}

zv::Vec2 Drow_View::completionParticlePosition() const { return K::kParticle; }

// Going through world space takes the board's own position and scale into account.
zv::Vec2 Drow_View::toBoard(const zv::Vec2& layerPoint) const {
    return board_->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

void Drow_View::touchBegan(const TouchPoint& touch) {
    const zv::Vec2& p = touch.layer;
    if (Brush_Down) return;  // a second finger while one paints does nothing
    if (nextButtonHit(p)) {
        pressNext();  // the button hides after its bounce; the board goes with the scene
        return;
    }
    if (drag_.begin(p)) {
        Brush_Finger = touch.finger;
        pickUpTreat(p);
        return;
    }
    if (Stamp_Mode && board_->getBoundingBox().containsPoint(p)) {
        placeStamp(p);
        return;
    }
    for (int t = 1; t <= K::kTabs; ++t)
        if (t != Tab_No && tabButtons_[size_t(t - 1)]->getBoundingBox().containsPoint(p)) {
            switchTab(t);
            return;
        }
}

void Drow_View::pickUpTreat(const zv::Vec2& point) {
    Stamp_Mode = false;
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        hand->setVisible(false);
        layout::park(hand);
    }
    // The stroke starts under the finger; without this the first move would draw a line from
    // wherever the brush was last put down.
    Brush_Last = toBoard(point);
    // The tap test of the release measures from the last trail point.
    Touch_Start = point;
}

void Drow_View::touchMoved(const TouchPoint& touch) {
    if (Brush_Down && touch.finger == Brush_Finger) paint(touch.layer);
}

// Turns one finger move into dots on the board texture, then makes this point the start of the
// next move.
void Drow_View::paint(const zv::Vec2& point) {
    drag_.move(point);  // the treat follows the finger
    Brush_Now = toBoard(point);
    brush_.step();      // the brush sound, at most once per 1.1 s

    const std::vector<zv::Vec2> dots = strokeDots(Brush_Last, Brush_Now, K::kTrailLift);
    // A move of 2 units or less gives no dots, so the drawing pass and the change of scale are
    // skipped.
    if (!dots.empty()) {
        // Drawn at full height, then the banner's squash is given back.
        if (zv::Scene* running = zv::Director::getInstance()->getRunningScene()) running->setScaleY(1.f);
        // One dot node is reused for the whole run, so its resting place is kept here and restored
        // after the drawing.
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
    // Keeping Touch_Start on the finger means that even a long stroke can end as a tap; pickItem
    // then ignores it unless it ends over the row.
    Touch_Start = point;
}

void Drow_View::putDownTreat() {
    using namespace layout;
    Brush_Down = false;
    Brush_Finger = -1;
    Brush_Last = Brush_Now = zv::Vec2(K::kRestX * rx(), K::kRestY * ry());
}

void Drow_View::placeStamp(const zv::Vec2& point) {
    zv::AudioEngine::getInstance()->playEffect("Color fill tap.mp3");
    stampCue_ = false;
    startTabHint(K::kTabHintWait);
    // Stamps are tab 2's items: a tab-2 pick starts stamp mode and any switch of tabs ends it.
    zv::Sprite* stamp = zv::Sprite::create(mech::picture("Drowing_Use_item_2_%d.png", Item_No));
    stamp->setPosition(toBoard(point));
    stamp->setScale(0.f);
    stamp->runAction(zv::ScaleTo::create(K::kStampGrow, layout::baseScale()));
    board_->addChild(stamp, K::kStampZ);
    stamps_.push_back(stamp);
    showNextWhenBothTabsUsed();
}

void Drow_View::touchEnded(const TouchPoint& touch) {
    if (Brush_Down) {
        // Only the painting finger puts the treat down, wherever it is let
        // go; a release of the treat is never a pick of the icon under it.
        if (touch.finger != Brush_Finger) return;
        drag_.end();
        startTabHint(K::kTabHintWait);
        return;
    }
    if (isTap(touch.layer)) pickItem(touch.layer);
}

void Drow_View::pickItem(const zv::Vec2& point) {
    const ItemPanel& row = tabs_[size_t(Tab_No - 1)];
    const zv::Vec2 world = toWorld(point);
    if (!row.windowContains(world)) return;
    for (int j : row.itemsAt(world)) {
        zv::AudioEngine::getInstance()->playEffect("color tap.mp3");
        Item_No = j;
        if (Tab_No == 2) {
            Stamp_Mode = true;
            stampCue_ = true;  // the hand blinks on the board at once
        } else {
            board_->setTexture(mech::picture("Color_Bg_%d.png", j));  // the trail stays
            if (zv::ParticleSystem* sparkle = completionParticle()) {
                sparkle->setPosition(board_->getPosition());
                sparkle->resetSystem();
            }
            zv::AudioEngine::getInstance()->playEffect("particle_sparkle.mp3");
        }
        Tab_Used[size_t(Tab_No - 1)] = true;
        row.item(j)->runAction(layout::bounce(layout::baseScale(), K::kIconBounce));
        set_touch_off();
        scheduleTouchOn(K::kPickGate);
        showNextWhenBothTabsUsed();
        startTabHint(stampCue_ ? 0.f : K::kTabHintWait);
    }
}

void Drow_View::switchTab(int t) {
    Stamp_Mode = false;
    zv::AudioEngine::getInstance()->playEffect("leaves drag.mp3");
    tabButtons_[size_t(Tab_No - 1)]->stopAllActions();
    tabs_[size_t(Tab_No - 1)].scrollView()->setPosition(K::kScrollAway);
    Tab_No = t;
    Item_No = 0;
    selectTab(t, K::kTabPulseScale, 0.f);
    set_touch_off();
    scheduleTouchOn(K::kPickGate);
    stampCue_ = false;
    // The row slides home first: the hand then finds an icon in the window.
    startTabHint(K::kOpeningScroll);
}

// Calling this again once Next is visible changes nothing, so both callers can use it freely.
void Drow_View::showNextWhenBothTabsUsed() {
    if (Tab_Used[0] && Tab_Used[1] && nextButton()) nextButton()->setVisible(true);
}

void Drow_View::startTabHint(float wait) {
    zv::Sprite* hand = hintHand();
    if (!hand) return;
    hand->stopAllActions();
    hand->setVisible(false);
    placeHintHand();
    runForeverAfter(hand, wait,
                    zv::Sequence::create(zv::CallFunc::create([this] { placeHintHand(); }),
                                         zv::Blink::create(K::kBlink, 1), nullptr));
}

void Drow_View::placeHintHand() {
    zv::Sprite* hand = hintHand();
    if (!hand) return;
    zv::Vec2 at;
    if (hintPlace(at))
        hand->setPosition(at);
    else
        layout::park(hand);  // nothing left to show: Next pulses
}

bool Drow_View::hintPlace(zv::Vec2& at) const {
    if (Stamp_Mode && stampCue_) {
        at = K::kStampHand.point();
        return true;
    }
    if (Tab_Used[0] && Tab_Used[1]) return false;
    const int needed = Tab_Used[size_t(Tab_No - 1)] ? 3 - Tab_No : Tab_No;
    if (needed != Tab_No) {  // a tap on the other tab's button switches to it
        at = tabButtons_[size_t(needed - 1)]->getPosition();
        return true;
    }
    // The selected tab is still needed: an icon that stands in its window.
    const ItemPanel& row = tabs_[size_t(Tab_No - 1)];
    for (int j = 1; j <= row.itemCount(); ++j) {
        const zv::Sprite* icon = row.item(j);
        const zv::Size s = icon->getContentSize();
        const zv::Vec2 world = icon->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
        if (row.windowContains(world)) {
            at = convertToNodeSpace(world);
            return true;
        }
    }
    return false;
}
