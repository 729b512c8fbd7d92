#pragma once
// Two simple backends: one that does nothing, and one that writes down every
// call it gets, for tests and the headless host.

#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

namespace zv {

class NullAudioBackend : public AudioBackend {
public:
    void playEffect(int, const std::string&, bool, float) override {}
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void playMusic(const std::string&, bool, float) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
};

class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string name;  // "playEffect", "stopEffect", "setMusicVolume", ...
        std::string file;  // the full path, for the play calls
        int id = 0;
        bool loop = false;
        float volume = 0.f;
        bool operator==(const Call&) const = default;
    };

    void playEffect(int id, const std::string& fullPath, bool loop, float volume) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void playMusic(const std::string& fullPath, bool loop, float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;

    const std::vector<Call>& calls() const { return calls_; }
    // The names of the calls, in order: handy in test expectations.
    std::vector<std::string> callNames() const;
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

}  // namespace zv
