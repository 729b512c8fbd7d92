/*
 * Brings a bowl with four fruit pieces on screen and later tips it at a target, so that the pieces
 * seem to fly across. Bowl_Effect() builds the bowl and slides it to its resting place; pour()
 * then animates it together with a second set of sprites supplied by the caller, exchanging piece
 * for piece at matching times. pour() does nothing while there is no bowl.
 */
#include "game/core/mechanics/BowlPour.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/Pictures.h"

namespace mech {

BowlPour::BowlPour(RecipeSceneLayer& scene, const BowlConfig& config, zv::Node* parent)
    : scene_(scene), config_(config), parent_(parent) {}

zv::Sprite* BowlPour::bowlPiece(int i) const { return i >= 1 && i <= 4 ? pieces_[size_t(i - 1)] : nullptr; }

zv::Sprite* BowlPour::Bowl_Effect(int fruit, int pieceCount) {
    if (bowl_) bowl_->removeFromParentAndCleanup(true);
    // The old pieces were children of the removed bowl, so their pointers are cleared along with
    // it.
    pieces_.fill(nullptr);

    bowl_ = zv::Sprite::create(config_.back);
    bowl_->setScale(layout::sx(), layout::sy());
    bowl_->setPosition(config_.start.point());
    bowl_->setOpacity(kDraggable);
    if (parent_) parent_->addChild(bowl_, config_.z);

    for (int j = 1; j <= 4; ++j) {
        zv::Sprite* p = zv::Sprite::create(picture(config_.piece, fruit));
        p->setScale(1.f, 1.f);
        p->setPosition(config_.pieceAt[size_t(j - 1)]);
        // With pieceCount 4 the pieces get z 8, 7, 6 and 5, so the first lies on top. pieceCount
        // affects only this order; four pieces are made whatever its value.
        bowl_->addChild(p, 2 * pieceCount + 1 - j);
        pieces_[size_t(j - 1)] = p;
    }
    zv::Sprite* front = zv::Sprite::create(config_.front);
    front->setScale(1.f, 1.f);
    front->setPosition(config_.frontAt);
    bowl_->addChild(front, config_.frontZ);

    bowl_->runAction(zv::Sequence::create(zv::DelayTime::create(config_.arriveWait),
                                          zv::MoveTo::create(config_.arriveTime, config_.rest.point()), nullptr));
    // The time counts from this call, not from the arrival: a value below arriveWait + arriveTime
    // opens touch while the bowl is still moving.
    if (config_.touchOnAfter > 0.f) {
        scene_.cancelTouchOn();
        scene_.scheduleTouchOn(config_.touchOnAfter);
    }
    return bowl_;
}

void BowlPour::pour(zv::Node* target, std::span<zv::Sprite* const> targetPieces, std::span<const zv::Vec2> positions,
                    int fruit, std::function<void()> onPoured) {
    if (!bowl_) return;
    // pour() closes the gate and schedules no opening, so reopening it is left to the caller.
    scene_.set_touch_off();
    zv::ParticleSystem* particle = scene_.completionParticle();
    if (target) layout::placeAt(particle, target->getParent(), target->getPosition());
    setDraggable(bowl_, false);

    zv::Sprite* bowl = bowl_;
    const float droppedY = bowl->getPositionY();
    const int behindZ = target ? target->getLocalZOrder() - 1 : bowl->getLocalZOrder();
    const bool behind = config_.behindTarget && target;
    bowl->runAction(zv::Sequence::create(
        zv::Spawn::create(zv::RotateTo::create(config_.tiltTime, config_.tiltAngle),
                          zv::MoveTo::create(config_.tiltTime, config_.tiltTo.point()), nullptr),
        behind ? zv::CallFunc::create([bowl, behindZ] { bowl->setLocalZOrder(behindZ); }) : nullptr,
        zv::DelayTime::create(config_.hold),
        zv::CallFunc::create([bowl, particle] {
            bowl->setRotation(0);
            if (particle) particle->resetSystem();
            zv::AudioEngine::getInstance()->playEffect("particle_sparkle.mp3");
        }),
        zv::MoveTo::create(config_.leaveTime, zv::Vec2(config_.leaveTo.point().x, droppedY)),
        onPoured ? zv::CallFunc::create(onPoured) : nullptr, nullptr));

    const std::string file = picture(config_.piece, fruit);
    const char* sound = config_.pieceSound;
    // The limit of 4 keeps k inside pieces_; six target sprites with three positions give n = 3.
    const size_t n = std::min<size_t>({targetPieces.size(), positions.size(), 4});
    for (size_t k = 0; k < n; ++k) {
        // The first piece already waits one step: a pieceWait of 1 and a pieceStep of 0.2 give
        // 1.2, 1.4, 1.6 and 1.8 s.
        const float delay = config_.pieceWait + config_.pieceStep * float(k + 1);
        if (zv::Sprite* p = targetPieces[k]) {
            p->setTexture(file);
            p->runAction(zv::Sequence::create(
                zv::DelayTime::create(delay), zv::Show::create(),
                zv::Spawn::create(zv::MoveTo::create(config_.pieceFly, positions[k]),
                                  zv::RotateTo::create(config_.pieceFly, config_.pieceSpin), nullptr),
                zv::CallFunc::create([sound] {
                    if (sound) zv::AudioEngine::getInstance()->playEffect(sound);
                }),
                nullptr));
        }
        // Hidden after the same delay that shows its counterpart, so the piece seems to leave the
        // bowl. This happens even where the target sprite is null.
        if (zv::Sprite* b = pieces_[k])
            b->runAction(zv::Sequence::create(zv::DelayTime::create(delay), zv::Hide::create(), nullptr));
    }
}

}  // namespace mech
