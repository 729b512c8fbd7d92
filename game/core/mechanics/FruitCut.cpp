/*
 * Lays a fruit out as slices and cuts it seam by seam on downward swipes. choose() stores the
 * positions, Frute_Positon() builds the slices and arms the first seam, and touchMoved() triggers
 * cut(). A delayed Line_Funcion() then arms the next seam, schedules another fruit or reports the
 * end. Cut_No links these steps: it is the number of the slice left of the armed seam, and 0
 * matches no slice.
 */
#include "game/core/mechanics/FruitCut.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/Pictures.h"

namespace mech {

namespace {
// A null or empty name plays nothing, so a config can leave a sound out.
void play(const char* effect) {
    if (effect && *effect) zv::AudioEngine::getInstance()->playEffect(effect);
}
}  // namespace

// dragType is held by reference, so the screen's int must outlive the cutter.
FruitCutter::FruitCutter(RecipeSceneLayer& scene, const CutConfig& config, int& dragType, zv::Node* sliceParent,
                         zv::Sprite* knife, zv::Sprite* cutLine)
    : scene_(scene), config_(config), dragType_(dragType), sliceParent_(sliceParent), knife_(knife),
      cutLine_(cutLine) {
    if (cutLine_ && config_.blinkCutLine)
        cutLine_->runAction(zv::RepeatForever::create(zv::Blink::create(1.f, 1)));
}

FruitCutter::~FruitCutter() = default;

// sliceCount() follows the new positions at once, while the old sprites stay in slices_ until
// Frute_Positon() runs.
void FruitCutter::choose(int kind, std::vector<zv::Vec2> positions) {
    kind_ = kind;
    positions_ = std::move(positions);
    Cut_Pass = 0;
}

// With four slices and zTop 0 the z-orders are 4, 3, 2, 1, so each slice lies above the next one.
int FruitCutter::sliceZ(int j) const {
    const int top = config_.zTop > 0 ? config_.zTop : sliceCount();
    return top + 1 - j;
}

zv::Sprite* FruitCutter::slice(int j) const {
    if (j < 1 || j > int(slices_.size())) return nullptr;
    return slices_[size_t(j - 1)];
}

// Reads the home positions, not the sprites' own, so the seam is right even while the slices are
// still off to the left. With a home x of 300, a width of 80 and the next slice at y 210, it gives
// (340, 210).
zv::Vec2 FruitCutter::cutPoint() const {
    const zv::Sprite* left = slice(Cut_No);
    if (!left || Cut_No + 1 > sliceCount()) return zv::Vec2();
    return zv::Vec2(positions_[size_t(Cut_No - 1)].x + left->getContentSize().width * 0.5f,
                    positions_[size_t(Cut_No)].y);
}

void FruitCutter::scheduleFrute_Positon(float delay) {
    scene_.scheduleOnce([this](float) { Frute_Positon(); }, delay, "Frute_Positon");
}

void FruitCutter::Frute_Positon() {
    const int n = sliceCount();
    if (n < 2 || !sliceParent_) return;  // nothing to cut: a fruit needs two slices

    // This must come before clear(), which only forgets the pointers. When the old slices are
    // kept, they stay in the parent but are no longer tracked here.
    if (config_.removeOldSlices)
        for (zv::Sprite* s : slices_)
            if (s) s->removeFromParentAndCleanup(true);
    slices_.clear();

    for (int j = 1; j <= n; ++j) {
        const std::string file = config_.pictureHasKind ? picture(config_.slicePicture, kind_, j)
                                                        : picture(config_.slicePicture, j);
        zv::Sprite* s = zv::Sprite::create(file);
        s->setScale(layout::sx(), layout::sy());
        const zv::Vec2 home = positions_[size_t(j - 1)];
        s->setPosition(home.x - config_.slideFrom, home.y);
        sliceParent_->addChild(s, sliceZ(j));
        slices_.push_back(s);
    }
    for (int j = 1; j <= n; ++j) {
        zv::Sprite* s = slices_[size_t(j - 1)];
        const zv::Vec2 home = positions_[size_t(j - 1)];
        s->setRotation(0);
        s->setPosition(home.x - config_.slideFrom, home.y);
        // Copied to a local so that the delayed call does not reach back into the cutter.
        const char* sound = config_.slideSound;
        s->runAction(zv::Sequence::create(zv::DelayTime::create(config_.slideWait),
                                          zv::CallFunc::create([sound] { play(sound); }),
                                          zv::MoveTo::create(config_.slideTime, home), nullptr));
        s->setLocalZOrder(sliceZ(j));
    }

    // Must be set before cutPoint(), which reads it and returns the zero point when no slice
    // matches.
    Cut_No = 1;
    if (knife_) knife_->setLocalZOrder(config_.knifeZ);
    const zv::Vec2 p = cutPoint();
    // By default the slices are home at 0.5 + 0.5 = 1.0 s; the line follows at 1.2 s, then the
    // knife and the touch gate at 1.3 s.
    if (cutLine_)
        cutLine_->runAction(zv::Sequence::create(zv::DelayTime::create(config_.lineWait), zv::Place::create(p), nullptr));
    if (knife_)
        knife_->runAction(zv::Sequence::create(zv::DelayTime::create(config_.knifeWait),
                                               zv::Place::create(p + config_.knifeOffset), nullptr));
    scene_.scheduleTouchOn(config_.touchOnAfterLayout);
}

bool FruitCutter::touchBegan(const zv::Vec2& point) {
    if (!knife_ || !knife_->getParent()) return false;
    // The knife may hang under a node other than the screen layer, so the touch goes through world
    // space to the knife's parent.
    const zv::Vec2 local = knife_->getParent()->convertToNodeSpace(scene_.convertToWorldSpace(point));
    if (!knife_->getBoundingBox().containsPoint(local)) return false;
    dragType_ = kKnifeDrag;
    return true;
}

bool FruitCutter::touchMoved(const zv::Vec2& point) {
    if (dragType_ != kKnifeDrag) return false;
    // With a start at y 300, a move to 290 is not enough and one to 289 cuts.
    if (!(scene_.Touch_Start.y - point.y > config_.swipe)) return false;  // up, sideways or too short
    if (!slice(Cut_No) || !slice(Cut_No + 1)) return false;               // no seam armed
    cut();
    return true;
}

// Needs slices on both sides of the seam; touchMoved() has checked them, so they are used here
// without a test.
void FruitCutter::cut() {
    zv::Sprite* left = slice(Cut_No);
    zv::Sprite* next = slice(Cut_No + 1);

    scene_.set_touch_off();
    layout::park(cutLine_);

    if (knife_) {
        // The right slice's z is one below the left's, so under a shared parent the knife passes
        // behind the slice being cut off.
        knife_->setLocalZOrder(next->getLocalZOrder());
        knife_->runAction(zv::MoveBy::create(config_.strokeTime, zv::Vec2(0, -left->getContentSize().height)));
    }
    const char* sound = config_.cutSound;
    // Run on the scene, so the sound does not depend on there being a knife.
    scene_.runAction(zv::Sequence::create(zv::DelayTime::create(config_.cutSoundAt),
                                          zv::CallFunc::create([sound] { play(sound); }), nullptr));

    const zv::Vec2 from = left->getPosition();
    // Earlier slices have a higher z and so move further: with four slices, slice 1 goes 20 × 4 =
    // 80 to the left and slice 2 goes 60, which keeps the cut pieces apart.
    const zv::Vec2 to(from.x - config_.fallStep * float(left->getLocalZOrder()), from.y);
    left->runAction(zv::Sequence::create(
        zv::DelayTime::create(config_.fallWait),
        zv::Spawn::create(zv::RotateTo::create(config_.fallTime, config_.fallAngle),
                          zv::MoveTo::create(config_.fallTime, to), nullptr),
        nullptr));

    // Each cut therefore needs a new touch on the knife.
    dragType_ = 0;
    // The default 1.5 s outlasts the stroke (1.0 s) and the fall (1.0 + 0.2 s). A shorter delay
    // would place the knife while its stroke is still moving it.
    scene_.scheduleOnce([this](float) { Line_Funcion(); }, config_.nextCutAfter, "Line_Funcion");
    if (onCut) onCut(Cut_No);
}

void FruitCutter::Line_Funcion() {
    const int n = sliceCount();
    // n slices have n − 1 seams: with four, Cut_No goes from 1 to 2 to 3, and the call after the
    // third cut falls through to the end of the fruit.
    if (Cut_No < n - 1) {
        ++Cut_No;
        if (knife_ && slice(Cut_No + 1)) knife_->setLocalZOrder(slice(Cut_No + 1)->getLocalZOrder());
        const zv::Vec2 p = cutPoint();
        if (cutLine_) cutLine_->setPosition(p);
        if (knife_) knife_->setPosition(p + config_.knifeOffset);
        scene_.scheduleTouchOn(config_.touchOnAfterNextCut);
        return;
    }

    // The fruit is cut: the knife goes away and the slices slide out.
    layout::park(knife_);
    for (int j = 1; j <= n; ++j) {
        zv::Sprite* s = slice(j);
        if (!s) continue;
        // The exit is measured from home, not from where a slice tipped to, so the slices end up
        // in their original spacing.
        const zv::Vec2 home = positions_[size_t(j - 1)];
        s->runAction(zv::Sequence::create(zv::DelayTime::create(config_.slideOutWait),
                                          zv::MoveTo::create(config_.slideOutTime,
                                                             zv::Vec2(home.x + config_.slideFrom, home.y)),
                                          nullptr));
    }
    // With two fruits per choice, Cut_Pass 0 brings in another fruit and Cut_Pass 1 finishes.
    if (Cut_Pass < config_.fruitsPerChoice - 1) {
        // Disarms the seam, so touchMoved() cannot cut before the next layout.
        Cut_No = 0;
        ++Cut_Pass;
        // The default 1.5 s equals slideOutWait + slideOutTime, so the old slices have left by the
        // time the next layout may remove them.
        scheduleFrute_Positon(config_.nextFruitAfter);
    } else if (onFinished) {
        // No touch-on is scheduled on this path, so opening the gate again is left to the screen.
        onFinished();
    }
}

}  // namespace mech
