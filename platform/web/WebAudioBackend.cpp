/*
 * Turns the engine's sound calls into calls of C functions on the page's side. No sound state is
 * kept here: ids, paths and volumes pass straight through, and flags go as 0 or 1. Pausing and
 * resuming share one function, told apart by that flag.
 */
#include "platform/web/WebAudioBackend.h"

extern "C" {
void zv_js_audio_effect(int id, const char* path, int loop, float volume);
void zv_js_audio_stop_effect(int id);
void zv_js_audio_stop_effects();
void zv_js_audio_effects_volume(float volume);
void zv_js_audio_music(const char* path, int loop, float volume);
void zv_js_audio_music_pause(int paused);
void zv_js_audio_music_stop();
void zv_js_audio_music_volume(float volume);
void zv_js_audio_suspend(int suspended);
}

namespace zv {

// The page gets a bare pointer into fullPath, not a copy, so it must read the text before the call
// returns.
void WebAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float volume) {
    zv_js_audio_effect(id, fullPath.c_str(), loop ? 1 : 0, volume);
}
void WebAudioBackend::stopEffect(int id) {
    zv_js_audio_stop_effect(id);
}
void WebAudioBackend::stopAllEffects() {
    zv_js_audio_stop_effects();
}
void WebAudioBackend::setEffectsVolume(float volume) {
    zv_js_audio_effects_volume(volume);
}

void WebAudioBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    zv_js_audio_music(fullPath.c_str(), loop ? 1 : 0, volume);
}
void WebAudioBackend::pauseMusic() {
    zv_js_audio_music_pause(1);
}
void WebAudioBackend::resumeMusic() {
    zv_js_audio_music_pause(0);
}
void WebAudioBackend::stopMusic() {
    zv_js_audio_music_stop();
}
void WebAudioBackend::setMusicVolume(float volume) {
    zv_js_audio_music_volume(volume);
}

void WebAudioBackend::pauseAll() {
    zv_js_audio_suspend(1);
}
void WebAudioBackend::resumeAll() {
    zv_js_audio_suspend(0);
}

}  // namespace zv
