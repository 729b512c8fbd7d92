// The watermelon scene's frame: the touch dispatch, the phase codes and the
// Next handler. The nodes and the steps are in the files beside it.
#include "game/scenes/watermelon/Candy_View_4.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/mechanics/FruitCut.h"
#include "game/core/mechanics/Fridge.h"
#include "game/core/mechanics/Layout.h"

using namespace candy_view_4;

// Passes touches and Next presses on to the scene's steps. A touch start is tried on the knife,
// Next, the glass, the spoon and the juicers in turn; moves and ends then go by Drag_Type, which
// the drag control and the cutter also receive. A tap that ends no spoon or glass drag goes to the
// two panels. A step leaves its phase code on the Next button and onNext picks the following step
// from it, so the code has to be set before Next is pressed.
Candy_View_4::Candy_View_4(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

Candy_View_4::~Candy_View_4() = default;

bool Candy_View_4::buildScene() {
    // The order counts: drag_ has to exist before a step registers a node with it, and
    // buildFridgeAndLemon registers the glass panel that buildJuicers makes.
    if (!gameLayer()) return false;
    drag_ = mech::DragControl(Drag_Type, this);
    buildScoop();
    buildJuicers();
    buildFridgeAndLemon();
    return true;
}

void Candy_View_4::startScene() { startSpoonAndHand(); }

zv::Vec2 Candy_View_4::completionParticlePosition() const {
    return gameLayer() ? toLayer(Scoop::kParticle) : zv::Vec2(Scoop::kParticle);
}

int Candy_View_4::phase() const { return nextButton() ? nextButton()->getTag() : 0; }

void Candy_View_4::setPhase(int code) {
    if (nextButton()) nextButton()->setTag(code);
}

void Candy_View_4::showNextAfter(float delay) {
    if (!nextButton()) return;
    nextButton()->runAction(zv::Sequence::create(zv::DelayTime::create(delay), zv::Show::create(), nullptr));
}

// A shift only, with no scale: a layer at (40, 0) turns the point (100, 50) into (140, 50). The
// game layer must exist.
zv::Vec2 Candy_View_4::toLayer(const zv::Vec2& gamePoint) const {
    return gameLayer()->getPosition() + gamePoint;
}

void Candy_View_4::moveParticleTo(const zv::Vec2& gamePoint) {
    if (completionParticle()) completionParticle()->setPosition(toLayer(gamePoint));
}

void Candy_View_4::runOnGlass(zv::FiniteTimeAction* action) {
    if (!glass_.back) return;
    // A running action belongs to one node, so the front gets a copy, taken before the original
    // starts on the back.
    glass_.front->runAction(action->clone());
    glass_.back->runAction(action);
}

void Candy_View_4::Complate_Partical() {
    // Stopping comes first, or it would cut the sparkle too; it also ends the looping mixer sound.
    zv::AudioEngine::getInstance()->stopAllEffects();
    zv::AudioEngine::getInstance()->playEffect("particle_sparkle.mp3");
    if (completionParticle()) completionParticle()->resetSystem();
}

// --- touches -----------------------------------------------------------------------

void Candy_View_4::touchBegan(const TouchPoint& touch) {
    if (cutter_ && cutter_->touchBegan(touch.layer)) return;
    if (nextButtonHit(touch.layer)) {
        pressNext();
        return;
    }
    if (glass_.back && drag_.begin(kDragGlass, touch.layer)) return;
    if (spoonHit(touch)) {
        startScooping();
        return;
    }
    // Once a juicer is chosen, the touch can only press its button, so no second one can be
    // picked.
    if (Machine_No > 0) {
        if (juicerButtonHit(touch)) runJuicer();
        return;
    }
    if (int m = juicerAt(touch.game)) chooseJuicer(m);
}

void Candy_View_4::touchMoved(const TouchPoint& touch) {
    switch (Drag_Type) {
        case kDragSpoon: scoopMove(touch); break;
        case kDragGlass: drag_.move(touch.layer); break;
        case kDragKnife:
            if (cutter_) cutter_->touchMoved(touch.layer);
            break;
        default: break;
    }
}

void Candy_View_4::touchEnded(const TouchPoint& touch) {
    if (Drag_Type == kDragSpoon) {
        letGoOfSpoon();
        return;
    }
    if (Drag_Type == kDragGlass) {
        drag_.end();  // back to its place, to be dragged again
        return;
    }
    if (!isTap(touch.layer)) return;  // a longer move scrolled a panel
    // glassPanelTap also returns true for a tap between its glasses, which keeps that tap from the
    // sticks.
    if (!glassPanelTap(touch)) stickPanelTap(touch);
}

// --- Next ----------------------------------------------------------------------------

void Candy_View_4::onNext(int code) {
    switch (code) {
        case kScooped:
            clearMelon();
            scheduleTouchOn(kGateAfterNext);
            break;
        case kJuiced:
            juicerLeaves();
            scheduleTouchOn(kGateAfterNext);
            break;
        // This branch and those for the milk, the sticks and the start of the lemon schedule no
        // gate: the step they call sees to it.
        case kGlassChosen: pourJuice(); break;
        case kJuicePoured:
        case kStickChosen:
        case kLemonInGlass: fridgeArrives(code); break;
        case kFirstFreeze: pourMilk(); break;
        case kMilkPoured: openStickPanel(); break;
        case kSecondFreeze: startLemon(); break;
        case kLemonCut:
            lemonIntoGlass();
            scheduleTouchOn(kGateAfterNext);
            break;
        case kThirdFreeze:
            // The picture is saved before next_View is scheduled; the fade reopens the gate.
            leaveAfter(RecipeFrameLayout::kNextDelay);
            break;
        default:
            // Not a code of this scene: nothing to run, but never leave the gate shut.
            scheduleTouchOn(kGateAfterNext);
            break;
    }
}
