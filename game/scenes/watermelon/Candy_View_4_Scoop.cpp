// The first step of the watermelon scene: the spoon scoops four balls out of
// the melon into the bowl, one hint circle at a time; then the bowl and the
// melon leave and the juicers come in.
#include <array>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/scenes/watermelon/Candy_View_4.h"

using namespace candy_view_4;

namespace {

using mech::NodeRow;
constexpr layout::Pos S(P p) { return layout::S(p.x, p.y); }

// The melon, its holes and hint circles, the bowl with its balls, the probe
// and the spoon, in the order they are made.
constexpr NodeRow kScoopNodes[] = {
    {.role = "melon", .picture = "watermalone.png", .at = S(Scoop::kMelon)},
    {.role = "hole 1", .picture = "hall.png", .parent = "melon", .at = S(Scoop::kHoles[0]), .hidden = true},
    {.role = "hole 2", .picture = "hall.png", .parent = "melon", .at = S(Scoop::kHoles[1]), .hidden = true},
    {.role = "hole 3", .picture = "hall.png", .parent = "melon", .at = S(Scoop::kHoles[2]), .hidden = true},
    {.role = "hole 4", .picture = "hall.png", .parent = "melon", .at = S(Scoop::kHoles[3]), .hidden = true},
    {.role = "hint circle 1", .picture = "circle_hint.png", .at = S(Scoop::kHintCircles[0]), .hidden = true},
    {.role = "hint circle 2", .picture = "circle_hint.png", .at = S(Scoop::kHintCircles[1]), .hidden = true},
    {.role = "hint circle 3", .picture = "circle_hint.png", .at = S(Scoop::kHintCircles[2]), .hidden = true},
    {.role = "hint circle 4", .picture = "circle_hint.png", .at = S(Scoop::kHintCircles[3]), .hidden = true},
    {.role = "bowl", .picture = "watermalone_bowl.png", .at = S(Scoop::kBowl)},
    {.role = "bowl ball", .picture = "watermalone_ball.png", .parent = "bowl", .at = S(Scoop::kBallRest[0]),
     .hidden = true, .count = 4},
    {.role = "probe", .picture = "watermalone_ball.png", .at = layout::Parked(), .z = -1,
     .scale = mech::screen(Scoop::kProbeScale), .hidden = true},
    {.role = "bowl front", .picture = "watermalone_bowl_up.png", .parent = "bowl", .at = S(Scoop::kBowlFront)},
    {.role = "spoon", .picture = "watermalone_Spoon.png", .parent = "bowl", .at = S(Scoop::kSpoonStart)},
    {.role = "spoon ball", .picture = "watermalone_ball.png", .parent = "spoon", .at = S(Scoop::kSpoonBall),
     .hidden = true},
};

constexpr const char* kHoleRoles[4] = {"hole 1", "hole 2", "hole 3", "hole 4"};
constexpr const char* kCircleRoles[4] = {"hint circle 1", "hint circle 2", "hint circle 3", "hint circle 4"};
// Set by scoop() and tested by startScooping() and scoopMove(), so a circle that has given its
// ball neither pulses nor counts as a hit again.
constexpr int kCircleDone = 10;  // a hint circle's tag once its ball is out

// One beat: down to 0.9 of the base scale in 0.5 s and back in another 0.5 s. Both targets are
// absolute, so a pulse stopped halfway leaves no lasting error; the next one still ends at the
// base scale. The beat is finite, and startScooping() wraps it in the endless repeat.
zv::ActionInterval* circlePulse() {
    const float b = layout::baseScale();
    return zv::Sequence::create(zv::ScaleTo::create(Scoop::kCirclePulse, Scoop::kPulseScale * b),
                                zv::ScaleTo::create(Scoop::kCirclePulse, b), nullptr);
}

}  // namespace

// Index i ties together a hole, its hint circle and the ball that comes out of it; scoop() relies
// on the three arrays keeping the same order.
void Candy_View_4::buildScoop() {
    mech::NodeSet nodes = mech::buildNodes(gameLayer(), kScoopNodes);
    melon_ = nodes.sprite("melon");
    for (int i = 0; i < 4; ++i) {
        holes_[i] = nodes.sprite(kHoleRoles[i]);
        circles_[i] = nodes.sprite(kCircleRoles[i]);
        // The four copies from the one "bowl ball" row are asked for by number from 1, while the
        // array counts from 0. They all start hidden at kBallRest[0].
        bowlBalls_[i] = nodes.sprite("bowl ball", i + 1);
    }
    bowl_ = nodes.sprite("bowl");
    probe_ = nodes.sprite("probe");
    bowlFront_ = nodes.sprite("bowl front");
    spoon_ = nodes.sprite("spoon");
    spoonBall_ = nodes.sprite("spoon ball");
    spoon_->setRotation(Scoop::kSpoonAngle);
}

// The spoon slides in from the right and is at rest after 2.0 s (1.5 wait + 0.5 move). The hand
// appears at 2.5 s, so it points at a spoon that is already there.
void Candy_View_4::startSpoonAndHand() {
    spoon_->runAction(zv::Sequence::create(zv::DelayTime::create(Scoop::kSpoonWait),
                                           zv::MoveTo::create(Scoop::kSpoonArrive, S(Scoop::kSpoonRest)), nullptr));
    zv::Sprite* hand = hintHand();
    if (!hand) return;
    // From the spoon to the melon, over and over.
    const zv::Vec2 from = toLayer(Scoop::kHandFrom), to = toLayer(Scoop::kHandTo);
    // The endless loop is started from a callback so that the 2.5 s wait happens once and not in
    // each lap. Place puts the hand back at the start of a lap without a visible return trip.
    hand->runAction(zv::Sequence::create(
        zv::DelayTime::create(Scoop::kHandWait), zv::CallFunc::create([hand, from, to] {
            hand->setVisible(true);
            hand->runAction(zv::RepeatForever::create(zv::Sequence::create(
                zv::Place::create(from), zv::MoveTo::create(Scoop::kHandMove, to), nullptr)));
        }),
        nullptr));
}

// The spoon is a child of the bowl, so its bounding box is in the bowl's space, and the touch has
// to go from layer to world to bowl before the two can be compared.
bool Candy_View_4::spoonHit(const TouchPoint& touch) const {
    const zv::Vec2 inBowl = bowl_->convertToNodeSpace(toWorld(touch.layer));
    return spoon_->getBoundingBox().containsPoint(inBowl);
}

void Candy_View_4::startScooping() {
    // Hiding the hand would not be enough: if the spoon is taken before the 2.5 s wait is over,
    // the pending callback would show it again. Stopping the actions cancels that too.
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        hand->setVisible(false);
    }
    for (zv::Sprite* circle : circles_) {
        if (circle->getTag() == kCircleDone) continue;
        circle->setVisible(true);
        circle->runAction(zv::RepeatForever::create(circlePulse()));
    }
    Drag_Type = kDragSpoon;
}

void Candy_View_4::scoopMove(const TouchPoint& touch) {
    spoon_->setPosition(bowl_->convertToNodeSpace(toWorld(touch.layer)));
    // The probe, half a ball, stands for the scoop's cup below the finger.
    probe_->setPosition(touch.game - Scoop::kProbeOffset);
    const zv::Rect tip = probe_->getBoundingBox();
    for (int i = 0; i < 4; ++i) {
        if (circles_[i]->getTag() == kCircleDone) continue;
        // Circle and probe share a parent, so their boxes compare directly. The first circle hit
        // wins and the loop ends there, so one move takes at most one ball even where the probe
        // touches two circles.
        if (circles_[i]->getBoundingBox().intersectsRect(tip)) {
            scoop(i + 1);
            return;
        }
    }
}

// Takes the circle's number from 1 to 4, since entry 0 of kScoopPoint is the place above the bowl.
// From here the spoon runs by itself, with touch off until the sparkle.
void Candy_View_4::scoop(int circle) {
    using zv::DelayTime, zv::MoveTo, zv::RotateTo, zv::CallFunc;
    Drag_Type = kDragNone;
    zv::Sprite* scooped = circles_[circle - 1];
    scooped->setTag(kCircleDone);
    layout::park(scooped);
    // All the circles rest during the scoop, not just the used one; startScooping() brings back
    // those not yet done.
    for (zv::Sprite* c : circles_) {
        c->stopAllActions();
        c->setVisible(false);
    }
    set_touch_off();
    Scoop_Index = circle;
    Cut_No += 1;
    moveParticleTo(bowl_->getPosition());

    // If hole 3 is scooped first, circle is 3 and n is 1: the spoon goes to kScoopPoint[3],
    // bowlBalls_[2] appears, and it settles at kBallRest[1], (110, 82).
    const int n = Cut_No;  // balls rest by scoop order, not by hole
    zv::Sprite* ball = bowlBalls_[circle - 1];
    zv::Sprite* hole = holes_[circle - 1];
    zv::Sprite* spoonBall = spoonBall_;
    const float t = Scoop::kStroke;
    // With strokes of 0.5 s, the spoon reaches the melon and tilts by 1.0 s, when the hole and the
    // spoon's ball appear. It tips over the bowl at 2.5 s, when the ball changes hands, and is
    // back at rest at 3.2 s.
    spoon_->runAction(zv::Sequence::create(
        MoveTo::create(t, S(Scoop::kScoopPoint[circle])), RotateTo::create(t, Scoop::kSpoonAngle),
        CallFunc::create([hole, spoonBall] {
            hole->setVisible(true);
            zv::AudioEngine::getInstance()->playEffect("joint tile.mp3");
            spoonBall->setVisible(true);
        }),
        RotateTo::create(t, 0), MoveTo::create(t, S(Scoop::kScoopPoint[0])), RotateTo::create(t, Scoop::kSpoonAngle),
        CallFunc::create([spoonBall, ball, n] {
            spoonBall->setVisible(false);
            ball->setVisible(true);
            ball->runAction(MoveTo::create(Scoop::kStroke, S(Scoop::kBallRest[n])));
        }),
        RotateTo::create(t, 0), MoveTo::create(Scoop::kBackToRest, S(Scoop::kSpoonRest)), nullptr));

    // 3.5 s falls after the spoon's 3.2 s run, so touch comes back only once the spoon has
    // stopped. Changing kStroke or kBackToRest means checking this time as well.
    scheduleOnce(
        [this](float) {
            Complate_Partical();
            set_touch_on();
        },
        Scoop::kSparkleAt, "scoop_done");

    if (Cut_No == 4) {
        setPhase(kScooped);
        // This runs beside the scoop sequence on the same spoon and counts from the same moment.
        // The 4.0 s wait must stay longer than the 3.2 s run, or two moves would pull the spoon at
        // once.
        spoon_->runAction(zv::Sequence::create(DelayTime::create(Scoop::kLeaveWait),
                                               MoveTo::create(Scoop::kLeave, S(Scoop::kSpoonGone)),
                                               zv::Hide::create(), nullptr));
        showNextAfter(Scoop::kLeaveWait);
    }
}

// Ends a drag that reached no circle. Tags and Cut_No stay as they are, so the next
// startScooping() offers the same circles again.
void Candy_View_4::letGoOfSpoon() {
    for (zv::Sprite* c : circles_) {
        c->stopAllActions();
        c->setVisible(false);
    }
    spoon_->runAction(zv::MoveTo::create(Scoop::kLetGoReturn, S(Scoop::kSpoonRest)));
    Drag_Type = kDragNone;
}

// Bowl and melon are gone at 1.0 s, just as the juicers set off, to stand at their choosing places
// at 1.5 s. The balls and the bowl front are children of the bowl and leave with it.
void Candy_View_4::clearMelon() {
    using zv::DelayTime, zv::MoveTo;
    bowl_->runAction(zv::Sequence::create(DelayTime::create(Scoop::kClearWait),
                                          MoveTo::create(Scoop::kClear, S(Scoop::kBowlGone)), nullptr));
    melon_->runAction(zv::Sequence::create(DelayTime::create(Scoop::kClearWait),
                                           MoveTo::create(Scoop::kClear, S(Scoop::kMelonGone)), nullptr));
    // Juicers are numbered from 1, their rows in kParts from 0.
    for (int m = 1; m <= 2; ++m)
        juicer(m)->runAction(zv::Sequence::create(DelayTime::create(Scoop::kJuicersWait),
                                                  MoveTo::create(Scoop::kJuicersArrive, S(Juicer::kParts[m - 1].chooseAt)),
                                                  nullptr));
}
