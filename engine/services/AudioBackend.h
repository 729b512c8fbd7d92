#pragma once
// What plays sound for the audio facade. The facade resolves files, keeps the
// volumes and the record of what was played; a backend only makes noise. Ids
// come from the facade. Calls arrive on the main thread.

#include <string>

namespace zv {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // fullPath is a resolved, existing file.
    virtual void playEffect(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void playMusic(const std::string& fullPath, bool loop, float volume) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    // The app goes to the background and comes back.
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

}  // namespace zv
