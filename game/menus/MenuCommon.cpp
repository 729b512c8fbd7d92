#include "game/menus/MenuCommon.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/SoundSwitches.h"
#include "game/core/Globals.h"

namespace menu_layout {

namespace {
// Start-up fixes screenSize at 640 x 1136; before that (or if it is ever
// degenerate) the layout keeps to the design size instead of dividing by 0.
float screenW() { return screenSize.width > 0.f ? screenSize.width : 640.f; }
float screenH() { return screenSize.height > 0.f ? screenSize.height : 1136.f; }
float viewW() { return ViewResolutionSize.width > 0.f ? ViewResolutionSize.width : screenW(); }
float viewH() { return ViewResolutionSize.height > 0.f ? ViewResolutionSize.height : screenH(); }
}  // namespace

float sx() { return screenW() / 640.f; }
float sy() { return screenH() / 1136.f; }
float rx() { return viewW() / screenW(); }
float ry() { return viewH() / screenH(); }
float baseScale() { return (sx() + sy()) * 0.5f; }
zv::Vec2 P(float x, float y) { return zv::Vec2(x * rx(), y * ry()); }
zv::Vec2 P(const zv::Vec2& point) { return P(point.x, point.y); }
zv::Size visibleSize() { return zv::Size(viewW(), viewH()); }

float coverScale(const zv::Size& picture) {
    if (!(picture.width > 0.f) || !(picture.height > 0.f)) return 1.f;
    const zv::Size view = visibleSize();
    const float cover = std::max(view.width / picture.width, view.height / picture.height);
    return std::isfinite(cover) ? std::max(1.f, cover) : 1.f;
}

void coverVisibleArea(zv::Sprite* background) {
    if (!background) return;
    const float base = baseScale();
    const zv::Size size = background->getContentSize() * base;
    background->setScale(base * coverScale(size));
}

}  // namespace menu_layout

namespace menu_fx {

zv::FiniteTimeAction* bounce(float base, float step) {
    return zv::Sequence::create(zv::ScaleTo::create(step, 0.9f * base), zv::ScaleTo::create(step, base));
}

zv::FiniteTimeAction* squash(float sx, float sy, float base, float step) {
    return zv::Sequence::create(zv::ScaleTo::create(step, 0.9f * sx, sy), zv::ScaleTo::create(step, sx, 0.9f * sy),
                                zv::ScaleTo::create(step, base));
}

// A rotate-to 720 degrees reads as "one full turn" in the menus' design; the
// engine's rotate-to takes the short way round (720 is no turn at all), so the
// turn is made explicit.
zv::ActionInterval* fullTurn(float seconds) { return zv::RotateTo::create(seconds, 720.f); }

}  // namespace menu_fx

namespace menu_sounds {
void play(const char* effect) { zv::AudioEngine::getInstance()->playEffect(effect); }

void setMusicStatus(float on) { sound_switches::setMusicStatus(on); }
void setSoundStatus(float on) { sound_switches::setSoundStatus(on); }
}  // namespace menu_sounds
