#include "platform/desktop/SdlMixerBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "platform/desktop/MixerLibrary.h"
#include "platform/desktop/RuntimeLibrary.h"
#include "platform/desktop/SdlLibrary.h"

namespace zv {

namespace {

constexpr int kChannels = 32;

// Clamps, scales to the mixer's 0 to 128 and rounds to nearest: 0.7 gives 89.6, plus 0.5 is 90.1,
// so 90; 1.5 is clamped and gives 128.
int mixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

// Without a sound device the sound libraries tell stderr about every driver
// they tried; the game says it once itself. ALSA is loaded by SDL when it is
// there, so its error handler is set through the same library, if present.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void quietSdlLog(void*, int, SDL_LogPriority, const char*) {}

void silenceSoundLibraries() {
    sdl().LogSetOutputFunction(quietSdlLog, nullptr);
    // Kept loaded: SDL uses the same library and the handler must stay valid.
    int (*setHandler)(AlsaErrorHandler) = nullptr;
    std::string absent;
    if (openRuntimeLibrary("libasound.so.2", {{"snd_lib_error_set_handler", slot(setHandler)}}, absent))
        setHandler(quietAlsa);
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::create(std::string& problem) {
    const MixerLibrary* mix = SdlLibrary::open(problem) ? MixerLibrary::open(problem) : nullptr;
    if (!mix) return nullptr;
    silenceSoundLibraries();
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = sdl().GetError();
        return nullptr;
    }
    mix->Init(MIX_INIT_MP3);
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        problem = sdl().GetError();
        mix->Quit();
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend(*mix));
    int channels = mix->AllocateChannels(kChannels);
    backend->channelOwner_.assign(static_cast<size_t>(std::max(channels, 0)), 0);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    mix_.HaltChannel(-1);
    mix_.HaltMusic();
    if (music_) mix_.FreeMusic(music_);
    for (auto& [path, chunk] : chunks_)
        if (chunk) mix_.FreeChunk(chunk);
    mix_.CloseAudio();
    mix_.Quit();
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = mix_.LoadWAV(path.c_str());
    if (!chunk && !warnedDecode_) {
        ZV_LOG_WARN("cannot decode %s: %s (further failures are silent)", path.c_str(), sdl().GetError());
        warnedDecode_ = true;
    }
    chunks_[path] = chunk;  // a failure is remembered too, so it is tried once
    return chunk;
}

void SdlMixerBackend::playEffect(int id, const std::string& fullPath, bool loop, float volume) {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return;
    int channel = mix_.PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: this effect is dropped
    mix_.Volume(channel, mixVolume(volume));
    if (static_cast<size_t>(channel) < channelOwner_.size()) channelOwner_[static_cast<size_t>(channel)] = id;
}

void SdlMixerBackend::stopEffect(int id) {
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        if (channelOwner_[channel] != id) continue;
        // The channel may have finished and been reused by another effect since.
        channelOwner_[channel] = 0;
        mix_.HaltChannel(static_cast<int>(channel));
    }
}

void SdlMixerBackend::stopAllEffects() {
    mix_.HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
}

void SdlMixerBackend::setEffectsVolume(float volume) { mix_.Volume(-1, mixVolume(volume)); }

void SdlMixerBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    mix_.HaltMusic();
    if (music_) mix_.FreeMusic(music_);
    music_ = mix_.LoadMUS(fullPath.c_str());
    if (!music_) {
        ZV_LOG_WARN("cannot decode the music %s: %s", fullPath.c_str(), sdl().GetError());
        return;
    }
    mix_.VolumeMusic(mixVolume(volume));
    mix_.PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerBackend::pauseMusic() { mix_.PauseMusic(); }
void SdlMixerBackend::resumeMusic() { mix_.ResumeMusic(); }
void SdlMixerBackend::stopMusic() { mix_.HaltMusic(); }
void SdlMixerBackend::setMusicVolume(float volume) { mix_.VolumeMusic(mixVolume(volume)); }

void SdlMixerBackend::pauseAll() {
    mix_.Pause(-1);
    mix_.PauseMusic();
}

void SdlMixerBackend::resumeAll() {
    mix_.Resume(-1);
    mix_.ResumeMusic();
}

}  // namespace zv
