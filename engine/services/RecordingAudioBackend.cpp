/*
 * Appends one Call per method to calls_, in the order the calls arrive, and plays nothing.
 * Arguments a method doesn't have are filled with fixed blanks (empty path, id 0, no loop, volume
 * 0), so a test can compare whole Call records with ==.
 */
#include "engine/services/RecordingAudioBackend.h"

namespace zv {

void RecordingAudioBackend::playEffect(int id, const std::string& fullPath, bool loop, float volume) {
    calls_.push_back({"playEffect", fullPath, id, loop, volume});
}
void RecordingAudioBackend::stopEffect(int id) { calls_.push_back({"stopEffect", {}, id, false, 0.f}); }
void RecordingAudioBackend::stopAllEffects() { calls_.push_back({"stopAllEffects", {}, 0, false, 0.f}); }
void RecordingAudioBackend::setEffectsVolume(float volume) {
    calls_.push_back({"setEffectsVolume", {}, 0, false, volume});
}
void RecordingAudioBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    calls_.push_back({"playMusic", fullPath, 0, loop, volume});
}
void RecordingAudioBackend::pauseMusic() { calls_.push_back({"pauseMusic", {}, 0, false, 0.f}); }
void RecordingAudioBackend::resumeMusic() { calls_.push_back({"resumeMusic", {}, 0, false, 0.f}); }
void RecordingAudioBackend::stopMusic() { calls_.push_back({"stopMusic", {}, 0, false, 0.f}); }
void RecordingAudioBackend::setMusicVolume(float volume) {
    calls_.push_back({"setMusicVolume", {}, 0, false, volume});
}
void RecordingAudioBackend::pauseAll() { calls_.push_back({"pauseAll", {}, 0, false, 0.f}); }
void RecordingAudioBackend::resumeAll() { calls_.push_back({"resumeAll", {}, 0, false, 0.f}); }

// Copies the names out, so the result stays valid after clear(). Two playEffect calls and a
// stopMusic give three entries; repeats are not merged.
std::vector<std::string> RecordingAudioBackend::callNames() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const Call& c : calls_) names.push_back(c.name);
    return names;
}

}  // namespace zv
