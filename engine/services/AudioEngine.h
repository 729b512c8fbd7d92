#pragma once
// The audio facade: effects by file name, one background music, two volumes.
// Effects and music are always "played" (a volume of 0 is how sound is off); the
// facade records what was played whatever backend is installed, for the
// automation dump and for tests. A sound file that cannot be found is logged once
// and played silently.

#include <functional>
#include <memory>
#include <set>
#include <deque>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

#include "engine/base/RecordWindow.h"

namespace zv {

class AudioEngine {
public:
    struct PlayedEffect {
        double t = 0;
        std::string file;  // the name as the game gave it
        int id = 0;
        bool loop = false;
    };
    struct MusicState {
        std::string file;  // empty when no music was started or it was stopped
        bool playing = false;
        bool loop = false;
    };

    static AudioEngine* getInstance();
    static void destroyInstance();

    AudioEngine();
    ~AudioEngine();

    // Null installs the NullAudioBackend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }

    // Returns an id > 0 for stopEffect, also when the file is missing.
    int playEffect(const std::string& file, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return music_.playing; }

    // Volumes are clamped into [0, 1].
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Background and foreground of the app.
    void pauseAll();
    void resumeAll();

    // The most recent effects played (a window of RecordWindow::kSize) and how many older ones were let go.
    const std::deque<PlayedEffect>& getPlayedEffects() const { return played_.records(); }
    unsigned long long droppedPlayedEffects() const { return played_.dropped(); }
    const MusicState& getMusic() const { return music_; }
    void clearPlayedEffects() { played_.clear(); }
    // Where record times come from; the host installs its clock. Default 0.
    void setTimeSource(std::function<double()> now) { now_ = std::move(now); }

private:
    std::string resolve(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    RecordWindow<PlayedEffect> played_;
    MusicState music_;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    int nextId_ = 1;
    std::set<std::string> warnedMissing_;
    std::function<double()> now_;
};

}  // namespace zv
