/*
 * Applies a music or effects switch in a fixed order: the global first, since the stored value and
 * the volume are both derived from it.
 */
#include "game/core/SoundSwitches.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/Store.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"

namespace sound_switches {

namespace {
void persist(const char* key, bool on) {
    zv::Store::getInstance()->setBoolForKey(key, on);
    zv::Store::getInstance()->flush();
}
}  // namespace

void setMusicStatus(float on) {
    // Any non-zero value means on, so 0.3 still gives the full kMusicOnVolume.
    isMusicOn = on != 0.f;
    persist(Keys::isMusicOn, isMusicOn);
    zv::AudioEngine::getInstance()->setBackgroundMusicVolume(isMusicOn ? kMusicOnVolume : 0.f);
}

void setSoundStatus(float on) {
    isSoundOn = on != 0.f;
    persist(Keys::isSoundOn, isSoundOn);
    zv::AudioEngine::getInstance()->setEffectsVolume(isSoundOn ? kEffectsOnVolume : 0.f);
}

}  // namespace sound_switches
