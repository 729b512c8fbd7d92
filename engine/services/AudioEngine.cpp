/*
 * Keeps what the game asked to hear apart from what the installed backend does: ids, volumes, the
 * played record and the music state live here, and the backend is handed resolved paths and
 * clamped volumes. A play call notes the request first, then resolves the name through FileUtils,
 * and starts a sound only if a file was found. The kept state is what lets setBackend bring a new
 * backend to the same point.
 */
#include "engine/services/AudioEngine.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/RecordingAudioBackend.h"

namespace zv {

namespace {

std::unique_ptr<AudioEngine>& sharedEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

float clampVolume(float v) {
    // NaN fails both range comparisons and would come back unchanged, so it is tested separately
    // and becomes 0; 1.5 becomes 1.
    if (std::isnan(v) || v < 0.f) return 0.f;
    return v > 1.f ? 1.f : v;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& engine = sharedEngine();
    if (!engine) engine = std::make_unique<AudioEngine>();
    return engine.get();
}

void AudioEngine::destroyInstance() { sharedEngine().reset(); }

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) {
        // Effects end with the old backend; only the music is started again below.
        backend_->stopAllEffects();
        backend_->stopMusic();
    }
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    // The new backend picks up the music where the old one was told to be.
    if (!music_.file.empty()) {
        std::string path = resolve(music_.file);
        if (!path.empty()) {
            backend_->playMusic(path, music_.loop, musicVolume_);
            // Started, then paused, so that a later resumeMusic, which carries no path, has music
            // to continue.
            if (!music_.playing) backend_->pauseMusic();
        }
    }
}

std::string AudioEngine::resolve(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        files->recordMissingAsset(file);
        // insert reports true only for a new name, so a repeated sound logs one warning.
        if (warnedMissing_.insert(file).second)
            ZV_LOG_WARN("sound \"%s\" not found; it plays silently", file.c_str());
    }
    return path;
}

int AudioEngine::playEffect(const std::string& file, bool loop) {
    int id = nextId_++;
    // Recorded before the lookup, so a missing sound still takes an id and shows in the record.
    played_.push({now_ ? now_() : 0.0, file, id, loop});
    std::string path = resolve(file);
    if (!path.empty()) backend_->playEffect(id, path, loop, effectsVolume_);
    return id;
}

void AudioEngine::stopEffect(int id) {
    if (id > 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Kept even when the file is missing, so a later setBackend tries the name again.
    music_ = {file, true, loop};
    std::string path = resolve(file);
    if (path.empty())
        backend_->stopMusic();
    else
        backend_->playMusic(path, loop, musicVolume_);
}

void AudioEngine::pauseBackgroundMusic() {
    if (!music_.playing) return;
    music_.playing = false;
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (music_.playing || music_.file.empty()) return;
    music_.playing = true;
    backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    music_ = {};
    backend_->stopMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::pauseAll() { backend_->pauseAll(); }

void AudioEngine::resumeAll() { backend_->resumeAll(); }

}  // namespace zv
