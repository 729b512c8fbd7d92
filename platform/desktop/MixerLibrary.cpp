#include "platform/desktop/MixerLibrary.h"

#include <dlfcn.h>

namespace zv {

namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

template <typename F>
bool load(void* library, const char* name, F& into, std::string& problem) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into && problem.empty()) problem = std::string(kLibrary) + " has no " + name;
    return into != nullptr;
}

struct Loaded {
    MixerLibrary functions{};
    std::string problem;
    bool ok = false;
};

Loaded loadLibrary() {
    Loaded l;
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        l.problem = why ? why : std::string("cannot open ") + kLibrary;
        return l;
    }
    MixerLibrary& m = l.functions;
    std::string& p = l.problem;
    // Every one is tried, so the message names the first one missing.
    l.ok = load(library, "Mix_Init", m.Init, p) & load(library, "Mix_Quit", m.Quit, p) &
           load(library, "Mix_OpenAudio", m.OpenAudio, p) & load(library, "Mix_CloseAudio", m.CloseAudio, p) &
           load(library, "Mix_AllocateChannels", m.AllocateChannels, p) &
           load(library, "Mix_LoadWAV", m.LoadWAV, p) & load(library, "Mix_FreeChunk", m.FreeChunk, p) &
           load(library, "Mix_PlayChannel", m.PlayChannel, p) & load(library, "Mix_HaltChannel", m.HaltChannel, p) &
           load(library, "Mix_Volume", m.Volume, p) & load(library, "Mix_Pause", m.Pause, p) &
           load(library, "Mix_Resume", m.Resume, p) & load(library, "Mix_LoadMUS", m.LoadMUS, p) &
           load(library, "Mix_FreeMusic", m.FreeMusic, p) & load(library, "Mix_PlayMusic", m.PlayMusic, p) &
           load(library, "Mix_HaltMusic", m.HaltMusic, p) & load(library, "Mix_VolumeMusic", m.VolumeMusic, p) &
           load(library, "Mix_PauseMusic", m.PauseMusic, p) & load(library, "Mix_ResumeMusic", m.ResumeMusic, p);
    // Kept open for the process: sounds may still play while it ends.
    return l;
}

}  // namespace

const MixerLibrary* MixerLibrary::open(std::string& problem) {
    static const Loaded loaded = loadLibrary();
    if (!loaded.ok) {
        problem = loaded.problem;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace zv
