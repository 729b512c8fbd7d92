/*
 * Starts a pour by queuing separate action sequences on the pourer, the stream and the fill, then
 * returns while the engine plays them. The tracks share nothing but their starting moment, so
 * their waits in PourConfig have to be tuned against each other. The small helpers return null for
 * a step that is not wanted, which drops it from its sequence. onDone hangs on one track only: the
 * pourer's if there is one, otherwise the fill's.
 */
#include "game/core/mechanics/Pour.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/ProgressActions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Pictures.h"

namespace mech {

namespace {

zv::FiniteTimeAction* sound(const char* effect) {
    if (!effect) return nullptr;  // a null entry is skipped by the sequence
    // Only the pointer is captured, so the name must outlive the action, as a string literal does.
    return zv::CallFunc::create([effect] { zv::AudioEngine::getInstance()->playEffect(effect); });
}

zv::FiniteTimeAction* stopEffects(bool stop) {
    if (!stop) return nullptr;
    return zv::CallFunc::create([] { zv::AudioEngine::getInstance()->stopAllEffects(); });
}

zv::FiniteTimeAction* wait(float t) { return t > 0.f ? zv::DelayTime::create(t) : nullptr; }

zv::FiniteTimeAction* done(const std::function<void()>& onDone) {
    if (!onDone) return nullptr;
    return zv::CallFunc::create(onDone);
}

}  // namespace

void runPour(RecipeSceneLayer& scene, const PourConfig& c, const PourNodes& nodes, int flavour, const zv::Vec2& start,
             std::function<void()> onDone) {
    if (c.startSound) zv::AudioEngine::getInstance()->playEffect(c.startSound);

    if (nodes.chosen) {
        const float sx = layout::sx(), sy = layout::sy();
        // This runs side by side with the hide below; the default pulse takes 2 × 0.2 = 0.4 s, so
        // hiding at 0.5 falls after it.
        nodes.chosen->runAction(zv::Sequence::create(zv::ScaleTo::create(c.chosenPulse, 0.9f * sx, 0.9f * sy),
                                                     zv::ScaleTo::create(c.chosenPulse, sx, sy), nullptr));
        nodes.chosen->runAction(zv::Sequence::create(zv::DelayTime::create(c.chosenHideAt), zv::Hide::create(), nullptr));
    }

    if (nodes.pourer && c.pourerPicture) nodes.pourer->setTexture(picture(c.pourerPicture, flavour));
    if (nodes.fill && c.fillPicture) nodes.fill->setTexture(picture(c.fillPicture, flavour));

    if (nodes.stream) {
        zv::Sprite* stream = nodes.stream;
        // Ends the endless frame loop of an earlier pour, which would otherwise run alongside the
        // new one.
        stream->stopAllActions();
        std::vector<std::string> frames;
        for (const char* f : c.streamFrames)
            if (f) frames.push_back(picture(f, flavour));
        if (!frames.empty()) {
            stream->runAction(zv::RepeatForever::create(
                zv::Animate::create(zv::Animation::createWithSpriteFileNames(frames, c.frameTime))));
        }
        // Only the height changes. The stream starts from whatever y scale it already has, so that
        // must be 0 beforehand for it to grow from nothing.
        const float x = stream->getScaleX();
        stream->runAction(zv::Sequence::create(
            wait(c.streamWait), zv::ScaleTo::create(c.growTime, x, layout::sy()), sound(c.soundAfterGrow),
            wait(c.streamHold), stopEffects(c.stopEffectsBeforeShrink), zv::ScaleTo::create(c.shrinkTime, x, 0.f),
            nullptr));
    }

    if (nodes.pourer) {
        // Both must be 0 to leave the turns out; a time of 0 with an angle of 60 turns at once.
        const bool tilt = c.tiltTime > 0.f || c.tiltAngle != 0.f;
        nodes.pourer->runAction(zv::Sequence::create(
            wait(c.arriveWait), c.placeAtStart ? zv::Place::create(start) : nullptr,
            zv::MoveTo::create(c.flyTime, c.pourPoint.point()), sound(c.soundAfterFly),
            tilt ? zv::RotateTo::create(c.tiltTime, c.tiltAngle) : nullptr, wait(c.hold),
            stopEffects(c.stopEffectsAfterHold), tilt ? zv::RotateTo::create(c.tiltTime, 0.f) : nullptr,
            zv::MoveTo::create(c.leaveTime, c.exitPoint.point()), done(onDone), nullptr));
    }

    if (nodes.fill) {
        zv::FiniteTimeAction* rise = c.fillFrom >= 0.f
                                         ? static_cast<zv::FiniteTimeAction*>(zv::ProgressFromTo::create(c.fillTime, c.fillFrom, c.fillTo))
                                         : zv::ProgressTo::create(c.fillTime, c.fillTo);
        // onDone is attached here only when there is no pourer, so it cannot run twice.
        nodes.fill->runAction(zv::Sequence::create(wait(c.fillWait), sound(c.fillSound), rise,
                                                   stopEffects(c.stopEffectsAfterFill),
                                                   nodes.pourer ? nullptr : done(onDone), nullptr));
    }
    // With neither track there is nothing to wait for, so onDone runs inside this call, before the
    // touch gate below closes.
    if (!nodes.pourer && !nodes.fill && onDone) onDone();

    // The gate has its own timer: the default pourer steps 0.5 + 0.5 + 0.5 + 4 + 0.5 + 0.5 make
    // 6.5 s, so changed pourer times need a matching gateTime. A touch-on still pending from
    // earlier is cancelled first, or it could open the gate mid-pour.
    if (c.gateTime > 0.f) {
        scene.set_touch_off();
        scene.cancelTouchOn();
        scene.scheduleTouchOn(c.gateTime);
    }
}

}  // namespace mech
