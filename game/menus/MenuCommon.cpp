#include "game/menus/MenuCommon.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/SoundSwitches.h"
#include "game/core/Globals.h"

namespace menu_layout {

float coverScale(const zv::Size& picture) {
    if (!(picture.width > 0.f) || !(picture.height > 0.f)) return 1.f;
    const zv::Size view = layout::visibleSize();
    const float cover = std::max(view.width / picture.width, view.height / picture.height);
    return std::isfinite(cover) ? std::max(1.f, cover) : 1.f;
}

void coverVisibleArea(zv::Sprite* background) {
    if (!background) return;
    const float base = layout::baseScale();
    const zv::Size size = background->getContentSize() * base;
    background->setScale(base * coverScale(size));
}

}  // namespace menu_layout

namespace menu_fx {

// A rotate-to 720 degrees is "one full turn" in the menus' design: the engine's
// rotate-to corrects a difference beyond half a turn only once, so from
// upright it spins a whole turn and ends upright (720 taken modulo 360).
zv::ActionInterval* fullTurn(float seconds) { return zv::RotateTo::create(seconds, 720.f); }

}  // namespace menu_fx

namespace menu_sounds {
void play(const char* effect) { zv::AudioEngine::getInstance()->playEffect(effect); }

void setMusicStatus(float on) { sound_switches::setMusicStatus(on); }
void setSoundStatus(float on) { sound_switches::setSoundStatus(on); }
}  // namespace menu_sounds
