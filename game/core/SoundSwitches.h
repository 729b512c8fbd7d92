#pragma once
// The two sound switches the player flips (main menu, settings panel) and
// start-up restores: each sets its global, persists it at once and sets the
// volume (switched off is a volume of 0; effects are always "played").

namespace sound_switches {
inline constexpr float kMusicOnVolume = 1.0f;
inline constexpr float kEffectsOnVolume = 0.6f;
void setMusicStatus(float on);
void setSoundStatus(float on);
}  // namespace sound_switches
