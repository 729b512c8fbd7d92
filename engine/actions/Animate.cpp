/*
 * Swaps a sprite's picture by name as an interval action progresses. Animation holds the names and
 * timing; Animate turns the progress t into a frame index and calls the sprite only when that
 * index changes. Targets that are not sprites are left alone.
 */
#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace zv {

Animation* Animation::createWithSpriteFileNames(const std::vector<std::string>& names,
                                                float delayPerUnit, unsigned int loops) {
    return createAutoreleased<Animation>(names, delayPerUnit, loops);
}

bool Animation::init(const std::vector<std::string>& names, float delayPerUnit, unsigned int loops) {
    frames_ = names;
    setDelayPerUnit(delayPerUnit);
    loops_ = loops;
    return true;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    // The duration is fixed here; later changes to the animation's delay, loops or frames do not
    // alter it.
    return initWithDuration(animation->getDuration());
}

// The copy shares the same Animation object.
Animate* Animate::clone() const { return Animate::create(animation_.get()); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no frame index, so the first update sets a picture.
    lastFrame_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->getPictureName() : std::string();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_) return;
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    const unsigned loops = std::max(1u, animation_->getLoops());
    const long total = long(frames.size()) * long(loops);
    // With 3 frames and 2 loops, t = 0.5 gives unit 3, frame 0 of the second loop. At t = 1 unit
    // would be 6; the clamp makes it 5, the last frame.
    long unit = long(std::clamp(t, 0.f, 1.f) * float(total));
    unit = std::clamp(unit, 0L, total - 1);
    const int frame = int(unit % long(frames.size()));
    if (frame != lastFrame_) {
        lastFrame_ = frame;
        sprite->setTexture(frames[size_t(frame)]);
    }
}

void Animate::stop() {
    // Done before the base stop(), while target_ is still set.
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_ && animation_->getRestoreOriginalFrame() && !original_.empty())
        sprite->setTexture(original_);
    ActionInterval::stop();
}

}  // namespace zv
