#pragma once
// What the menu screens share beyond the layout notation (game/core/mechanics/
// Layout.h: L points, sx, sy, base scale, bounce, squash): the full-screen
// background fit, the spin-up and the menus' sounds.

#include "engine/base/Geometry.h"
#include "game/core/mechanics/Layout.h"
#include "game/host/CommanBridge.h"

namespace zv {
class ActionInterval;
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace zv

namespace menu_layout {

// A full-screen picture placed at the centre of the visible area: the smallest
// uniform factor (never below 1) that makes a picture of `size` cover every
// visible pixel, so tall phones and wide tablets show no empty bands.
float coverScale(const zv::Size& picture);
void coverVisibleArea(zv::Sprite* background);

}  // namespace menu_layout

namespace menu_fx {

// The menus' spin-up: rotate to 720 degrees, one full clockwise turn from
// upright, ending upright.
zv::ActionInterval* fullTurn(float seconds);

}  // namespace menu_fx

// Effects the menus play.
namespace menu_sounds {
inline constexpr const char* kTap = "tap button.mp3";
inline constexpr const char* kSparkle = "particle_sparkle.mp3";
inline constexpr const char* kTitle = "tilte.mp3";
inline constexpr const char* kMusic = "bg_sound.mp3";
void play(const char* effect);
// The two switches of GameApplication (volumes, globals, store).
void setMusicStatus(float on);
void setSoundStatus(float on);
}  // namespace menu_sounds

// The name the rate popup goes by in its scene.
inline constexpr const char* kRatePopupName = CommanBridge::kRatePopupName;
inline constexpr int kRatePopupZ = CommanBridge::kRatePopupZ;
