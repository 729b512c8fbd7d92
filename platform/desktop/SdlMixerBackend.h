#pragma once
// Sound on the desktop through SDL2_mixer (opened when first wanted): MP3
// effects on mixing channels and one streamed background music.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace zv {

struct MixerLibrary;

class SdlMixerBackend : public AudioBackend {
public:
    // nullptr (with the reason in `problem`) when there is no audio device.
    static std::unique_ptr<SdlMixerBackend> create(std::string& problem);
    ~SdlMixerBackend() override;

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

private:
    explicit SdlMixerBackend(const MixerLibrary& mix) : mix_(mix) {}
    Mix_Chunk* chunkFor(const std::string& path);

    const MixerLibrary& mix_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> channelOwner_;  // effect id playing on each channel (0: none)
    Mix_Music* music_ = nullptr;
    bool warnedDecode_ = false;
};

}  // namespace zv
