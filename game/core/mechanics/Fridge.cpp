/*
 * Plays a fridge's visit as separate action sequences on nodes supplied by the screen: it slides
 * in, freezes what is dropped into it and slides away. No phase is stored, so the nodes keep in
 * step only through the waits in the config. The caller must let one stage end before starting the
 * next, or their actions run side by side on the same nodes.
 */
#include "game/core/mechanics/Fridge.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/RecipeFrame.h"

namespace mech {

namespace {
// The names are kept as raw pointers and read when the action fires, so the strings must live
// until then, as literals do.
zv::CallFunc* sound(const char* a, const char* b = nullptr) {
    return zv::CallFunc::create([a, b] {
        auto* audio = zv::AudioEngine::getInstance();
        if (a) audio->playEffect(a);
        if (b) audio->playEffect(b);
    });
}
}  // namespace

// The nodes are stored as plain pointers, so they must stay alive for as long as this object uses
// them.
Fridge::Fridge(RecipeSceneLayer& scene, const FridgeConfig& config, zv::Sprite* fridge, zv::Sprite* door,
               zv::Sprite* frost1, zv::Sprite* frost2)
    : scene_(scene), config_(config), fridge_(fridge), door_(door), frost1_(frost1), frost2_(frost2) {}

void Fridge::arrive(std::function<void()> onOpen, bool closeFirst) {
    const FridgeConfig& c = config_;
    const auto slideIn = [&c](zv::Node* node, const layout::Pos& to) {
        if (node)
            node->runAction(zv::Sequence::create(zv::DelayTime::create(c.arriveWait),
                                                 zv::MoveTo::create(c.arriveTime, to.point()), nullptr));
    };
    slideIn(fridge_, c.fridgeAt);
    if (door_) {
        const float sx = layout::sx(), sy = layout::sy();
        door_->runAction(zv::Sequence::create(
            zv::DelayTime::create(c.arriveWait), zv::MoveTo::create(c.arriveTime, c.doorAt.point()),
            closeFirst ? zv::ScaleTo::create(0.f, sx, sy) : nullptr, zv::DelayTime::create(c.doorOpenWait),
            sound(c.doorSound), zv::ScaleTo::create(c.doorOpenTime, sx, c.ajar * sy),
            onOpen ? zv::CallFunc::create(onOpen) : nullptr, nullptr));
    }
    slideIn(frost1_, c.frostAt);
    slideIn(frost2_, c.frostAt);
    if (c.touchOnAfter > 0.f) {
        scene_.cancelTouchOn();
        scene_.scheduleTouchOn(c.touchOnAfter);
    }
}

void Fridge::freeze(const std::vector<FreezeItem>& items, const zv::Vec2& into, std::function<void()> onFrozen) {
    const FridgeConfig& c = config_;
    const float sx = layout::sx(), sy = layout::sy();
    zv::ParticleSystem* particle = scene_.completionParticle();
    // The first item's parent stands for the space of `into`, so items passed together need to
    // share a parent.
    const zv::Node* space = !items.empty() && items.front().node ? items.front().node->getParent() : nullptr;
    layout::placeAt(particle, space, into);

    for (const FreezeItem& item : items) {
        // An entry without a node is skipped whole, and its `after` action is not run either.
        if (!item.node) continue;
        item.node->setLocalZOrder(c.itemZ);
        item.node->setScale(c.shrink * layout::baseScale());  // at once, not on the next frame
        // `after` starts once both the flight and the optional turn are done.
        item.node->runAction(zv::Sequence::create(
            zv::Spawn::create(zv::MoveTo::create(c.flyTime, into),
                              c.spin != 0.f ? zv::RotateTo::create(c.flyTime, c.spin) : nullptr, nullptr),
            item.after, nullptr));
    }

    // The door ends at y scale 0, flatter than the ajar share used on arrival, which is what
    // closeFirst undoes on a later visit.
    if (door_)
        door_->runAction(zv::Sequence::create(
            zv::DelayTime::create(c.doorCloseWait), sound(c.doorSound, c.closeSound),
            zv::ScaleTo::create(c.doorCloseTime, sx, sy), zv::DelayTime::create(c.doorShut), sound(c.doorSound),
            zv::ScaleTo::create(c.doorReopenTime, sx, 0.f), nullptr));

    // The holds make both frames vanish together: 1.0 + 3.0 + 3.8 = 7.8 s here and 4.0 + 3.0 + 0.8
    // = 7.8 s for frame 2. A change to a wait or to the fade needs matching holds.
    if (frost1_)
        frost1_->runAction(zv::Sequence::create(zv::DelayTime::create(c.frost1Wait),
                                                zv::FadeTo::create(c.frostFade, 255), zv::DelayTime::create(c.frost1Hold),
                                                zv::FadeTo::create(0.f, 0), nullptr));
    // This sequence also carries the sparkle and onFrozen, so both depend on frost frame 2 being
    // there.
    if (frost2_)
        frost2_->runAction(zv::Sequence::create(
            zv::DelayTime::create(c.frost2Wait), zv::FadeTo::create(c.frostFade, 255),
            zv::CallFunc::create([particle, onFrozen] {
                // The stop has to come before the sparkle sound, which it would otherwise silence
                // too.
                zv::AudioEngine::getInstance()->stopAllEffects();
                if (particle) particle->resetSystem();
                zv::AudioEngine::getInstance()->playEffect("particle_sparkle.mp3");
                if (onFrozen) onFrozen();
            }),
            zv::DelayTime::create(c.frost2Hold), zv::FadeTo::create(0.f, 0), nullptr));

    // Timed on the button itself, independently of the door: 9.0 s falls half a second after the
    // door has finished opening at 8.0 + 0.5 s.
    if (c.nextAt > 0.f && scene_.nextButton())
        scene_.nextButton()->runAction(
            zv::Sequence::create(zv::DelayTime::create(c.nextAt), zv::Show::create(), nullptr));
}

void Fridge::leave() {
    const float x = config_.leaveX * layout::sx();
    // The casts give the braced list one element type.
    for (zv::Node* node : {static_cast<zv::Node*>(fridge_), static_cast<zv::Node*>(door_),
                           static_cast<zv::Node*>(frost1_), static_cast<zv::Node*>(frost2_)})
        if (node) node->runAction(zv::MoveTo::create(config_.leaveTime, zv::Vec2(x, node->getPositionY())));
}

}  // namespace mech
