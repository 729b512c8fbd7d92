// The middle of the watermelon scene: two juicers, one chosen and run; the
// glass panel and the glass that flies in; the juice poured to 80 % and,
// after the first freeze, the milk poured to the brim.
#include <array>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pictures.h"
#include "game/core/mechanics/Pour.h"
#include "game/scenes/watermelon/Candy_View_4.h"
#include "game/core/RowNudge.h"

using namespace candy_view_4;

namespace {

using mech::NodeRow;
// S and Raw turn the scene's own P points into the layout::Pos the node tables take. Both are
// constexpr because those tables are themselves constant expressions.
constexpr layout::Pos S(P p) { return layout::S(p.x, p.y); }
constexpr layout::Pos Raw(P p) { return layout::Raw(p.x, p.y); }

// One juicer's eight rows. #m pastes the argument's text into the role names, so m must be a plain
// digit: with 1 the roles read "juicer 1" or "juice layer 1 3", the same strings buildJuicers puts
// together for its lookups. A role changed here must change there too. The parts name their juicer
// as parent, so moving or shaking the body carries them along.
#define ZV_JUICER_ROWS(m, J)                                                                                        \
    {.role = "juicer " #m, .picture = "Jug_Machine_%d.png", .number = m, .at = S(J.start)},                         \
    {.role = "jug back " #m, .picture = "Machine_jug_back_%d.png", .number = m, .parent = "juicer " #m,             \
     .at = S(J.jugBack)},                                                                                           \
    {.role = "jug cap " #m, .picture = "jug_cap_%d.png", .number = m, .parent = "juicer " #m, .at = S(J.jugCap)},  \
    {.role = "juice layer " #m " 1", .picture = "watermelon_jug_Layer_%d_1.png", .number = m,                     \
     .parent = "juicer " #m, .at = S(J.layers), .opacity = 0},                                                      \
    {.role = "juice layer " #m " 2", .picture = "watermelon_jug_Layer_%d_2.png", .number = m,                     \
     .parent = "juicer " #m, .at = S(J.layers), .opacity = 0},                                                      \
    {.role = "juice layer " #m " 3", .picture = "watermelon_jug_Layer_%d_3.png", .number = m,                     \
     .parent = "juicer " #m, .at = S(J.layers), .opacity = 0},                                                      \
    {.role = "jug front " #m, .picture = "Machine_jug_up_%d.png", .number = m, .parent = "juicer " #m,             \
     .at = S(J.jugFront)},                                                                                          \
    {.role = "juicer button " #m, .picture = "Machine_Btn_%d_2.png", .number = m, .parent = "juicer " #m,          \
     .at = S(J.button)}

// Both juicers with their parts, each part in its juicer.
constexpr NodeRow kJuicerNodes[] = {
    ZV_JUICER_ROWS(1, Juicer::kParts[0]),
    ZV_JUICER_ROWS(2, Juicer::kParts[1]),
};
#undef ZV_JUICER_ROWS

// The glass group: the shared cup inside with what goes in it, and the chosen
// glass's front over it. Made when a glass is chosen, at the tap.
constexpr NodeRow kGlassNodes[] = {
    {.role = "glass back", .picture = "Plastic_Glass_back.png", .at = layout::S(0, 0), .scale = mech::exact(0, 0),
     .opacity = 254},
    {.role = "lemon bottom", .picture = "lemon_dwon.png", .parent = "glass back", .at = S(Glass::kLemonStart),
     .hidden = true},
    {.role = "glass stick", .picture = "Level_3_Stick_1.png", .parent = "glass back", .at = S(Glass::kStickStart),
     .hidden = true},
    {.role = "milk stream", .picture = "milk_1.png", .parent = "glass back", .at = Raw(Glass::kStream),
     .scale = mech::screen(1, 0), .anchor = Glass::kStreamAnchor},
    {.role = "juice stream", .picture = "p_jug_1.png", .parent = "glass back", .at = Raw(Glass::kStream),
     .scale = mech::screen(1, 0), .anchor = Glass::kStreamAnchor},
    {.role = "fill", .picture = "Plastic_Glass_layer_1.png", .parent = "glass back", .at = Raw(Glass::kFill),
     .kind = mech::NodeKind::BarUp},
    {.role = "lemon top", .picture = "lemon_up.png", .parent = "glass back", .at = S(Glass::kLemonStart),
     .hidden = true},
    {.role = "glass front", .picture = "Plastic_Glass_%d.png", .number = 1, .at = layout::S(0, 0),
     .scale = mech::exact(0, 0)},
};

// Glasses 1–11 in a row at y 160, 20 apart, starting at 100·rx, at 0.6.
constexpr ItemPanelLayout kGlassPanel{
    "HM_panel.png", "HM_panel_IPAD.png", Glass::kScrollView, /*fullWidthView*/ true, Glass::kViewHeight,
    "Plastic_Glass_%d.png", Glass::kCount, Glass::kFirstX, Glass::kGap, Glass::kItemY, Glass::kItemScale,
    Glass::kContentTrim,
};

// The two pours into the glass: the jug comes in, holds four seconds and
// leaves; the stream grows, pours and shrinks; the fill rises.
mech::PourConfig pourInto(P at, P away, std::array<const char*, 4> frames, float fillTo) {
    // Both pours share these timings; only the jug's two points, the stream pictures and the
    // fill's end level differ, so a change here alters juice and milk alike.
    mech::PourConfig c;
    c.startSound = nullptr;
    c.pourerPicture = nullptr;
    c.arriveWait = Pours::kJugWait;
    // Both jugs already stand at their starting points, put there by the node table in
    // buildFridgeAndLemon.
    c.placeAtStart = false;
    c.flyTime = Pours::kJugMove;
    c.pourPoint = S(at);
    // No tilt during the pour: the milk jug got its slant once, in buildFridgeAndLemon, and the
    // juice jug is shown as it is drawn.
    c.tiltTime = 0;
    c.tiltAngle = 0;
    c.hold = Pours::kJugHold;
    c.exitPoint = S(away);
    c.leaveTime = Pours::kJugMove;
    c.streamFrames = frames;
    c.frameTime = Glass::kStreamFrame;
    c.streamWait = Pours::kStreamWait;
    c.growTime = Pours::kStreamGrow;
    c.soundAfterGrow = "Pouring Drink.mp3";
    c.streamHold = Pours::kStreamHold;
    c.stopEffectsBeforeShrink = true;
    c.shrinkTime = Pours::kStreamShrink;
    c.fillWait = Pours::kFillWait;
    c.fillSound = nullptr;
    c.fillTime = Pours::kFillRise;
    // Keeping the present level lets one config serve both pours: the milk goes on from where the
    // juice stopped instead of emptying the bar first.
    c.fillFrom = -1;  // from where it stands
    c.fillTo = fillTo;
    c.gateTime = Pours::kGateAfterPour;
    return c;
}

// Four slots with three pictures: the unused last slot is nullptr, which streamFrames skips.
constexpr std::array<const char*, 4> kJuiceFrames{"p_jug_1.png", "p_jug_2.png", "p_jug_3.png", nullptr};
constexpr std::array<const char*, 4> kMilkFrames{"milk_1.png", "milk_2.png", "milk_3.png", nullptr};

// Gives one pass through the pictures; the caller wraps it in RepeatForever to keep the stream
// flowing. Null slots are left out because a std::string must not be made from a null pointer.
zv::ActionInterval* streamFrames(const std::array<const char*, 4>& names) {
    std::vector<std::string> frames;
    for (const char* name : names)
        if (name) frames.push_back(name);
    return zv::Animate::create(zv::Animation::createWithSpriteFileNames(frames, Glass::kStreamFrame));
}

}  // namespace

// --- the juicers -------------------------------------------------------------------

void Candy_View_4::buildJuicers() {
    // Has to run before buildFridgeAndLemon, which registers the glass panel's scroll view with
    // locks() only if the panel is already built.
    mech::NodeSet nodes = mech::buildNodes(gameLayer(), kJuicerNodes);
    // Juicers count from 1 in roles, picture names and Machine_No, but from 0 in juicers_, hence
    // the m - 1 here and wherever the array is read. The layers follow the same pattern.
    for (int m = 1; m <= 2; ++m) {
        const std::string n = std::to_string(m);
        JuicerNodes& j = juicers_[m - 1];
        j.body = nodes.sprite("juicer " + n);
        j.button = nodes.sprite("juicer button " + n);
        for (int level = 1; level <= 3; ++level)
            j.layers[level - 1] = nodes.sprite("juice layer " + n + " " + std::to_string(level));
    }

    // Both panels stand centred above the screen; the wide picture is wider
    // than 640, so keep its left edge (and the scroll window's) on the screen's.
    const zv::Vec2 panelAt(320 * layout::sx() - GameLayerPositionX, Glass::kPanelY);
    glassPanel_ = ItemPanel::build(kGlassPanel, gameLayer(), panelAt);
    if (glassPanel_.isBuilt()) {
        glassPanel_.panel()->setPositionX(panelAt.x + glassPanel_.wideShift());
        // Each glass in the row is its cup inside with its front over it.
        for (int i = 1; i <= Glass::kCount; ++i) {
            // The back copies the front's scale and position and joins the same parent, so the two
            // halves stay together when the row scrolls; z -1 puts it behind the front.
            zv::Sprite* front = glassPanel_.item(i);
            zv::Sprite* back = zv::Sprite::create("Plastic_Glass_back.png");
            back->setScale(front->getScaleX(), front->getScaleY());
            back->setPosition(front->getPosition());
            front->getParent()->addChild(back, -1);
            // Kept so that chooseGlass can hide both halves of the glass that was taken; otherwise
            // an empty cup would stay in the row.
            panelGlassBacks_[i - 1] = back;
        }
    }
}

// Returns 1 or 2, or 0 when the point is on neither; if the boxes overlap, juicer 1 wins. The
// point must be in the coordinates of the juicers' parent, since it is compared with their
// positions.
int Candy_View_4::juicerAt(const zv::Vec2& gamePoint) const {
    // The juicer's width, from half its height below its centre to one and a
    // half heights above, so the jug on top counts too.
    for (int m = 1; m <= 2; ++m) {
        const zv::Sprite* body = juicers_[m - 1].body;
        const zv::Size size = body->getContentSize();
        const zv::Vec2 at = body->getPosition();
        // For a body 200 high centred at y 300, the box starts at 300 - 100 = 200 and is 400 high,
        // so it reaches up to 600.
        const zv::Rect box(at.x - size.width / 2, at.y - size.height / 2, size.width, 2 * size.height);
        if (box.containsPoint(gamePoint)) return m;
    }
    return 0;
}

// Call only after chooseJuicer has set Machine_No to 1 or 2, because it picks the array entry.
bool Candy_View_4::juicerButtonHit(const TouchPoint& touch) const {
    const JuicerNodes& j = juicers_[Machine_No - 1];
    const zv::Vec2 inJuicer = j.body->convertToNodeSpace(toWorld(touch.layer));
    // The button is a child of the juicer, so its bounding box is in the juicer's space and the
    // touch is converted to that space first. The tag is armed only once the juicer has reached
    // the middle; runJuicer clears it and lowers the opacity to 254, so a second tap does not
    // start another run.
    return j.button->getBoundingBox().containsPoint(inJuicer) && j.button->getOpacity() == 255 &&
           j.button->getTag() == Juicer::kArmed;
}

// Sends both juicers back to their start points, then brings the chosen one to the middle and arms
// its button on arrival. The chosen body gets two separate moves, so kReturnWait has to cover
// kLeaveWait + kLeave, or both would set its position at once.
void Candy_View_4::chooseJuicer(int m) {
    using zv::DelayTime, zv::MoveTo;
    Machine_No = m;
    for (int k = 1; k <= 2; ++k)
        juicer(k)->runAction(zv::Sequence::create(DelayTime::create(Juicer::kLeaveWait),
                                                  MoveTo::create(Juicer::kLeave, S(Juicer::kParts[k - 1].start)),
                                                  nullptr));
    // The chosen one slides out and comes back into the middle.
    JuicerNodes& j = juicers_[m - 1];
    zv::Sprite* button = j.button;
    j.body->runAction(zv::Sequence::create(
        DelayTime::create(Juicer::kReturnWait),
        MoveTo::create(Juicer::kReturn, zv::Vec2(Juicer::kMiddleX * layout::sx(), j.body->getPositionY())),
        zv::CallFunc::create([button] { button->setTag(Juicer::kArmed); }), nullptr));
    // A fade of zero length: the balls appear at once when the wait is over.
    j.layers[0]->runAction(zv::Sequence::create(DelayTime::create(Juicer::kBallsInAt), zv::FadeTo::create(0, 255), nullptr));

    moveParticleTo(j.body->getPosition());
    Complate_Partical();

    // The blink is endless and so cannot be a step of a Sequence; the callback starts it on its
    // own after the wait. The hand's place is worked out now and captured by value, as the
    // callback runs after this method has returned.
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        const zv::Vec2 at = toLayer(Juicer::kParts[m - 1].hand);
        hand->runAction(zv::Sequence::create(DelayTime::create(Juicer::kHandWait), zv::CallFunc::create([hand, at] {
                                                 hand->setPosition(at);
                                                 hand->setVisible(true);
                                                 hand->runAction(zv::RepeatForever::create(zv::Blink::create(1, 1)));
                                             }),
                                             nullptr));
    }
}

void Candy_View_4::runJuicer() {
    using zv::DelayTime, zv::FadeTo, zv::RotateTo;
    const int m = Machine_No;
    JuicerNodes& j = juicers_[m - 1];
    zv::Sprite* button = j.button;
    // Looks the same as 255, but juicerButtonHit asks for exactly 255, so this marks the button as
    // used.
    button->setOpacity(254);
    // The sound loops, so it plays on until the callback at kDoneAt ends it.
    zv::AudioEngine::getInstance()->playEffect("mixer.mp3", true);
    const float b = layout::baseScale();
    // Both names are made here and copied into the callbacks, which run later, when locals of this
    // method are gone.
    const std::string pressed = mech::picture("Machine_Btn_%d_1.png", m);
    const std::string ready = mech::picture("Machine_Btn_%d_2.png", m);
    button->runAction(zv::Sequence::create(zv::ScaleTo::create(Juicer::kPress, 0.9f * b),
                                           zv::CallFunc::create([button, pressed] { button->setTexture(pressed); }),
                                           zv::ScaleTo::create(Juicer::kPress, b), nullptr));
    button->setTag(0);
    // Stopping the actions also cancels a hint still waiting to appear, in case the button is
    // pressed before kHandWait is over.
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        hand->setVisible(false);
    }
    // Each shake ends at angle 0, so the juicer stands upright after the last one.
    j.body->runAction(zv::Repeat::create(zv::Sequence::create(RotateTo::create(Juicer::kShake, Juicer::kShakeAngle),
                                                              RotateTo::create(Juicer::kShake, 0), nullptr),
                                         Juicer::kShakes));
    moveParticleTo(j.body->getPosition());

    // The balls turn into juice that rises in the jug.
    j.layers[1]->runAction(FadeTo::create(Juicer::kJuiceRise, 255));
    // With a rise of 2 s, the second layer is full at 2 s; from 2 to 4 s the third fades in while
    // the balls fade out, so the jug does not look empty in between. At 4 s the button gets its
    // ready picture back, though it stays disarmed.
    j.layers[2]->runAction(
        zv::Sequence::create(DelayTime::create(Juicer::kJuiceRise), FadeTo::create(Juicer::kJuiceRise, 255), nullptr));
    j.layers[0]->runAction(zv::Sequence::create(DelayTime::create(Juicer::kJuiceRise), FadeTo::create(Juicer::kJuiceRise, 0),
                                                zv::CallFunc::create([button, ready] { button->setTexture(ready); }),
                                                nullptr));

    scheduleOnce([this](float) { Complate_Partical(); }, Juicer::kDoneAt, "juicer_done");  // stops the mixer too
    // The phase changes at the press, not when the juice is ready; Next is what waits until
    // kDoneAt.
    setPhase(kJuiced);
    showNextAfter(Juicer::kDoneAt);
}

void Candy_View_4::juicerLeaves() {
    zv::Sprite* body = juicer(Machine_No);
    body->runAction(zv::Sequence::create(
        zv::DelayTime::create(Juicer::kAwayWait),
        zv::MoveTo::create(Juicer::kAway, zv::Vec2(Juicer::kAwayX * layout::sx(), body->getPositionY())), nullptr));
    // Without a panel there is nothing to choose from, so offer_ stays as it is and glassPanelTap
    // goes on refusing taps.
    if (!glassPanel_.isBuilt()) return;
    offer_ = Offer::Glasses;
    zv::Sprite* panel = glassPanel_.panel();
    panel->runAction(zv::Sequence::create(zv::DelayTime::create(Glass::kPanelWait),
                                          zv::MoveTo::create(Glass::kPanelMove, zv::Vec2(panel->getPositionX(), Glass::kPanelInY)),
                                          nullptr));
    glassPanel_.runOpeningScroll(Glass::kScrollWait, Glass::kScroll);
    // The nudge waits for the end of the opening scroll, so the two do not move the row at the
    // same time.
    row_nudge::nudgeAfter(glassPanel_, Glass::kScrollWait + Glass::kScroll);
}

// --- the glass -----------------------------------------------------------------------

bool Candy_View_4::glassPanelTap(const TouchPoint& touch) {
    // False means the tap was not for this panel; true means it is used up. Nothing can be chosen
    // while Next is visible.
    if (offer_ != Offer::Glasses || !glassPanel_.isBuilt() || (nextButton() && nextButton()->isVisible()))
        return false;
    const zv::Vec2 world = toWorld(touch.layer);
    if (!glassPanel_.windowContains(world)) return false;
    // Returns within the first pass, so a tap touching several glasses picks just the first one
    // listed.
    for (int i : glassPanel_.itemsAt(world)) {
        chooseGlass(i, touch.game);
        return true;
    }
    return true;  // a tap in the glass row that missed every glass
}

void Candy_View_4::chooseGlass(int glass, const zv::Vec2& gamePoint) {
    // glass_.back is null until buildGlassGroup runs, so it doubles as the sign that a glass was
    // chosen.
    if (glass_.back) return;  // one glass per scene
    offer_ = Offer::None;
    zv::AudioEngine::getInstance()->playEffect("Tap-Battal.mp3");
    Candy_4_Glass = glass;
    moveParticleTo(Glass::kParticle);
    glassPanel_.item(glass)->setVisible(false);
    panelGlassBacks_[glass - 1]->setVisible(false);

    // Needs Candy_4_Glass already set, as it picks the front's picture.
    buildGlassGroup(gamePoint);
    const float sx = layout::sx(), sy = layout::sy();
    // Makes a new action at each call, since one action cannot run on two nodes. Front and back
    // are siblings, so both need the same flight to stay aligned, growing from scale 0 at the
    // tapped point to full size.
    auto flight = [&] {
        return zv::Spawn::create(zv::MoveTo::create(Glass::kFlight, S(Glass::kPlace)),
                                 zv::RotateTo::create(Glass::kFlight, Glass::kFlightAngle),
                                 zv::ScaleTo::create(Glass::kFlight, sx, sy), nullptr);
    };
    // Only the front carries the callback, so showCompletion runs once.
    glass_.front->runAction(zv::Sequence::create(flight(), zv::CallFunc::create([this] { showCompletion(); }), nullptr));
    glass_.back->runAction(flight());

    set_touch_off();
    setPhase(kGlassChosen);
    // Cancel before scheduling: the other way round, the opening just requested would be dropped
    // as well.
    cancelTouchOn();
    scheduleTouchOn(Glass::kGateAfterChoice);
}

void Candy_View_4::buildGlassGroup(const zv::Vec2& gamePoint) {
    NodeRow rows[std::size(kGlassNodes)];
    std::copy(std::begin(kGlassNodes), std::end(kGlassNodes), rows);
    // The table is constant, so a copy gets the chosen number: glass 7 shows Plastic_Glass_7.png.
    // This relies on "glass front" staying the last row of kGlassNodes.
    rows[std::size(kGlassNodes) - 1].number = Candy_4_Glass;
    mech::NodeSet nodes = mech::buildNodes(gameLayer(), rows);
    glass_.back = nodes.sprite("glass back");
    glass_.lemonDown = nodes.sprite("lemon bottom");
    glass_.stick = nodes.sprite("glass stick");
    glass_.milkStream = nodes.sprite("milk stream");
    glass_.juiceStream = nodes.sprite("juice stream");
    glass_.fill = nodes.bar("fill");
    glass_.lemonUp = nodes.sprite("lemon top");
    glass_.front = nodes.sprite("glass front");
    glass_.back->setPosition(gamePoint);
    glass_.front->setPosition(gamePoint);
    // Both streams animate from the start but have height scale 0, so they stay unseen until a
    // pour makes them grow.
    glass_.milkStream->runAction(zv::RepeatForever::create(streamFrames(kMilkFrames)));
    glass_.juiceStream->runAction(zv::RepeatForever::create(streamFrames(kJuiceFrames)));

    // From the door's opening until it is dropped, the glass may be dragged
    // into the fridge; let go anywhere else, it jumps back to its place.
    drag_.add({.type = kDragGlass,
               .node = glass_.back,
               .followers = {glass_.front},
               .rest = S(Glass::kPlace),
               .target = S(Fridge::kTarget),
               .onDrop = [this] { freezeGlass(); }});
}

// --- the pours ------------------------------------------------------------------------

void Candy_View_4::pourJuice() {
    if (glassPanel_.isBuilt()) {
        zv::Sprite* panel = glassPanel_.panel();
        panel->runAction(zv::Sequence::create(zv::DelayTime::create(Pours::kPanelAwayWait),
                                              zv::MoveTo::create(Pours::kPanelAway, zv::Vec2(panel->getPositionX(), Glass::kPanelY)),
                                              nullptr));
    }
    setPhase(kJuicePoured);
    // With no glass there is no pour to wait for, but touch must still be opened again or the
    // scene would stop here.
    if (!glass_.back) {
        scheduleTouchOn(Pours::kGateAfterPour);
        return;
    }
    // Static, so it is built at the first call and still exists while the pour's actions run on
    // after this method has returned.
    static const mech::PourConfig kJuice = pourInto(Pours::kJuiceAt, Pours::kJuiceAway, kJuiceFrames, Pours::kJuiceTo);
    mech::runPour(*this, kJuice, {.pourer = juiceJug_, .stream = glass_.juiceStream, .fill = glass_.fill}, 0,
                  juiceJug_->getPosition(), [this] { showCompletion(); });
}

void Candy_View_4::pourMilk() {
    // Must come before Fridge_Count goes up again, because freezer() picks the fridge by that
    // count.
    freezerLeaves();
    setPhase(kMilkPoured);
    if (!glass_.back) {
        scheduleTouchOn(Pours::kGateAfterPour);
        return;
    }
    // The glass is still where it froze, so it returns to its place, where the milk jug's pouring
    // point expects it.
    runOnGlass(zv::MoveTo::create(Pours::kGlassBack, S(Glass::kPlace)));
    // Frozen juice below, milk on top: the fill keeps its 80 % and rises on.
    glass_.fill->setTexture("Plastic_Glass_layer_3.png");
    static const mech::PourConfig kMilk = pourInto(Pours::kMilkAt, Pours::kMilkAway, kMilkFrames, Pours::kMilkTo);
    mech::runPour(*this, kMilk, {.pourer = milkJug_, .stream = glass_.milkStream, .fill = glass_.fill}, 0,
                  milkJug_->getPosition(), [this] { showCompletion(); });
}
