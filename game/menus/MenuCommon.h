#pragma once
// What the menu screens share: the proportional layout of the visible area,
// the base scale, the button bounce and squash, and the full-screen
// background fit.
//
// A proportional point (x, y) is (x · visible width / 640, y · visible height /
// 1136) with the visible size `ViewResolutionSize` over the fixed `screenSize`.

#include "engine/base/Geometry.h"
#include "game/host/CommanBridge.h"

namespace zv {
class ActionInterval;
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace zv

namespace menu_layout {

// screenSize.width / 640 and screenSize.height / 1136 (both 1 once start-up
// ran; a screenSize not yet set counts as 640 x 1136).
float sx();
float sy();
// Visible size over screenSize.
float rx();
float ry();
// (sx + sy) / 2.
float baseScale();
// The proportional point.
zv::Vec2 P(float x, float y);
zv::Vec2 P(const zv::Vec2& point);
// The visible area in design units.
zv::Size visibleSize();

// The centre of the visible area.
inline zv::Vec2 centre() { return P(320.f, 568.f); }

// A full-screen picture placed at the centre of the visible area: the smallest
// uniform factor (never below 1) that makes a picture of `size` cover every
// visible pixel, so tall phones and wide tablets show no empty bands.
float coverScale(const zv::Size& picture);
void coverVisibleArea(zv::Sprite* background);

}  // namespace menu_layout

namespace menu_fx {

// The menus' tap feedback: to 0.9 of `base` over `step`, back over `step`.
zv::FiniteTimeAction* bounce(float base, float step = 0.2f);
// Per-axis: (0.9·sx, sy), then (sx, 0.9·sy), then base; `step` each.
zv::FiniteTimeAction* squash(float sx, float sy, float base, float step);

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
