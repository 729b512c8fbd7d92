#pragma once
// Sound through the page's Web Audio context: the MP3 files of the asset
// bundle are decoded by the browser on first use and kept. Browsers let a page
// make sound only after a touch, so the page starts the context on the first
// one; sounds asked for before that are skipped, as a muted phone would.

#include <string>

#include "engine/services/AudioBackend.h"

namespace zv {

class WebAudioBackend : public AudioBackend {
  public:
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
};

}  // namespace zv
