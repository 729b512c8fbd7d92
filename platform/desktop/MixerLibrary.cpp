/*
 * Fills one process-wide table with the addresses of SDL2_mixer functions, found by name at run
 * time. open hands load to RuntimeTable, which runs it on the first call and keeps the outcome, so
 * later calls get the same table or the same reason for failure.
 */
#include "platform/desktop/MixerLibrary.h"

#include "platform/desktop/RuntimeLibrary.h"

namespace zv {

namespace {

// slot drops the function's type, so the compiler cannot tell when a name is paired with the wrong
// field. A field added to MixerLibrary needs a row here, or it stays null.
bool load(MixerLibrary& m, std::string& problem) {
    return openRuntimeLibrary("libSDL2_mixer-2.0.so.0",
                              {{"Mix_Init", slot(m.Init)},
                               {"Mix_Quit", slot(m.Quit)},
                               {"Mix_OpenAudio", slot(m.OpenAudio)},
                               {"Mix_CloseAudio", slot(m.CloseAudio)},
                               {"Mix_AllocateChannels", slot(m.AllocateChannels)},
                               {"Mix_LoadWAV", slot(m.LoadWAV)},
                               {"Mix_FreeChunk", slot(m.FreeChunk)},
                               {"Mix_PlayChannel", slot(m.PlayChannel)},
                               {"Mix_HaltChannel", slot(m.HaltChannel)},
                               {"Mix_Volume", slot(m.Volume)},
                               {"Mix_Pause", slot(m.Pause)},
                               {"Mix_Resume", slot(m.Resume)},
                               {"Mix_LoadMUS", slot(m.LoadMUS)},
                               {"Mix_FreeMusic", slot(m.FreeMusic)},
                               {"Mix_PlayMusic", slot(m.PlayMusic)},
                               {"Mix_HaltMusic", slot(m.HaltMusic)},
                               {"Mix_VolumeMusic", slot(m.VolumeMusic)},
                               {"Mix_PauseMusic", slot(m.PauseMusic)},
                               {"Mix_ResumeMusic", slot(m.ResumeMusic)}},
                              problem);
}

}  // namespace

// A failed load is kept as well: a library installed while the game runs is not noticed until the
// next start.
const MixerLibrary* MixerLibrary::open(std::string& problem) {
    return RuntimeTable<MixerLibrary>::once(load).get(problem);
}

}  // namespace zv
