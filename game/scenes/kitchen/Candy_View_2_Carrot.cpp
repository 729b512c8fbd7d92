// Carrot cutting (phase 0): the shared cutting mechanic with the carrot's
// constants. Two carrots of three pieces each, two cuts a carrot; then the bowl
// of cut carrots and Next with the water phase's code.
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/FruitCut.h"
#include "game/scenes/kitchen/Candy_View_2.h"
#include "game/scenes/kitchen/Candy_View_2_Layout.h"

using namespace kitchen_layout;

namespace {

// The cutting mechanic with the carrot's table: one picture per piece, and the
// first carrot's pieces stay where they slid out to.
constexpr mech::CutConfig kCarrotCut{
    .slicePicture = "carrot_%d.png", .pictureHasKind = false, .removeOldSlices = false};

}  // namespace

void Candy_View_2::buildCutter() {
    cutter_ = std::make_unique<mech::FruitCutter>(*this, kCarrotCut, Drag_Type, n_.game, n_.knife,
                                                  n_.cutLine);
    cutter_->onFinished = [this] { carrotsDone(); };
    std::vector<zv::Vec2> home;
    for (const auto& p : kCutPoint) home.push_back(p.point());
    cutter_->choose(1, std::move(home));
}

void Candy_View_2::Frute_Positon() {
    cutter_->Frute_Positon();
}

void Candy_View_2::Line_Funcion() {
    cutter_->Line_Funcion();
}

void Candy_View_2::carrotsDone() {
    n_.carrotBowl->runAction(zv::Sequence::create(zv::DelayTime::create(Carrots::kBowlWait),
                                                  zv::Show::create(), nullptr));
    setPhase(kitchen_phase::kWater);
    nextButton()->runAction(zv::Sequence::create(zv::DelayTime::create(Carrots::kNextWait),
                                                 zv::Show::create(), nullptr));
    scheduleTouchOn(Carrots::kTouchOn);
}
