#include "game/scenes/fruit/Candy_View_1.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"

namespace {
using K = Candy_View_1_Layout;
}  // namespace

bool Candy_View_1::buildScene() {
    using namespace layout;

    panel_ = ItemPanel::build(kFlavourPanel, this, zv::Vec2(K::kPanelX * sx(), K::kPanelY * ry()),
                              &lock_schemes::kFlavourBottle);
    if (!panel_.isBuilt()) return false;
    // (320·sx, 635·ry) puts the phone panel's left edge on the screen's. The
    // wide panel picture is wider than 640, so move it right by the difference
    // to keep its left edge (and the scroll window's) there too; otherwise on a
    // wide screen bottle 1 rests almost out of reach off the left edge.
    panel_.panel()->setPositionX(panel_.panel()->getPositionX() + panel_.wideShift());
    locks().addScrollView(panel_.scrollView());

    const mech::NodeSet nodes = mech::buildNodes(this, kCandyView1Nodes);
    mold_ = nodes.sprite("mold");
    stream_ = nodes.sprite("pour stream");
    fill_ = nodes.bar("mold fill");
    cap_ = nodes.sprite("mold cap");
    rim_ = nodes.sprite("mold rim");
    pouringBottle_ = nodes.sprite("pouring bottle");
    return mold_ && stream_ && fill_ && cap_ && rim_ && pouringBottle_;
}

zv::Vec2 Candy_View_1::completionParticlePosition() const { return K::kParticle; }

void Candy_View_1::startScene() {
    mold_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kMoldWait),
        zv::EaseElasticIn::create(zv::MoveTo::create(K::kMoldSlide, K::kMoldRest.point()), K::kMoldPeriod),
        nullptr));
    panel_.runOpeningScroll(0.f, K::kOpeningScroll);
    // The frame closes the gate for the opening scroll (2.2 s).
}

void Candy_View_1::touchBegan(const TouchPoint& touch) {
    if (nextButtonHit(touch.layer)) pressNext();
}

void Candy_View_1::touchEnded(const TouchPoint& touch) {
    const zv::Vec2& point = touch.layer;
    if (!isTap(point)) return;                            // a longer move scrolled the panel
    if (nextButton() && nextButton()->isVisible()) return;  // already poured
    const zv::Vec2 world = toWorld(point);
    if (!panel_.windowContains(world)) return;

    for (int i : panel_.itemsAt(world)) {
        if (panel_.isLocked(i)) {
            locks().offer(lock_schemes::kFlavourBottle, 0, i, panel_.badge(i));
        } else {
            pour(i, point);
        }
    }
}

void Candy_View_1::pour(int flavour, const zv::Vec2& touch) {
    Candy_1_flv = flavour;  // at the tap, before anything moves
    if (completionParticle()) completionParticle()->setPosition(mold_->getPosition());
    mech::runPour(*this, kFlavourPour,
                  {.pourer = pouringBottle_, .stream = stream_, .fill = fill_, .chosen = panel_.item(flavour)},
                  flavour, touch, [this] { showCompletion(); });
    cap_->runAction(zv::Sequence::create(zv::DelayTime::create(K::kCapWait),
                                         zv::MoveTo::create(K::kCapFlyTime, K::kCapFly.point()), nullptr));
}
