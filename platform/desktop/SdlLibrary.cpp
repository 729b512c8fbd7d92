/*
 * Looks up SDL2 functions by name into one table kept for the process, and gives two ways to reach
 * it. SdlLibrary::open reports a failed load to its caller, while sdl() returns a plain reference
 * and ends the process if there is no table to refer to. Both go through loaded(), so the lookup
 * happens once, whichever is called first.
 */
#include "platform/desktop/SdlLibrary.h"

#include <cstdio>
#include <cstdlib>

#include "platform/desktop/RuntimeLibrary.h"

namespace zv {

namespace {

// The table is all or nothing: an SDL2 too old to export SDL_GetTicks64, for instance, fails the
// load even if the rest is found. Names and fields are matched by hand, since slot drops the
// function's type.
bool load(SdlLibrary& s, std::string& problem) {
    return openRuntimeLibrary("libSDL2-2.0.so.0",
                              {{"SDL_InitSubSystem", slot(s.InitSubSystem)},
                               {"SDL_QuitSubSystem", slot(s.QuitSubSystem)},
                               {"SDL_GetError", slot(s.GetError)},
                               {"SDL_LogSetOutputFunction", slot(s.LogSetOutputFunction)},
                               {"SDL_GetCurrentVideoDriver", slot(s.GetCurrentVideoDriver)},
                               {"SDL_GetDisplayBounds", slot(s.GetDisplayBounds)},
                               {"SDL_GetDisplayUsableBounds", slot(s.GetDisplayUsableBounds)},
                               {"SDL_CreateWindow", slot(s.CreateWindow)},
                               {"SDL_DestroyWindow", slot(s.DestroyWindow)},
                               {"SDL_GetWindowFlags", slot(s.GetWindowFlags)},
                               {"SDL_GetWindowSize", slot(s.GetWindowSize)},
                               {"SDL_SetWindowFullscreen", slot(s.SetWindowFullscreen)},
                               {"SDL_GL_SetAttribute", slot(s.GL_SetAttribute)},
                               {"SDL_GL_CreateContext", slot(s.GL_CreateContext)},
                               {"SDL_GL_DeleteContext", slot(s.GL_DeleteContext)},
                               {"SDL_GL_MakeCurrent", slot(s.GL_MakeCurrent)},
                               {"SDL_GL_GetCurrentWindow", slot(s.GL_GetCurrentWindow)},
                               {"SDL_GL_GetDrawableSize", slot(s.GL_GetDrawableSize)},
                               {"SDL_GL_SetSwapInterval", slot(s.GL_SetSwapInterval)},
                               {"SDL_GL_SwapWindow", slot(s.GL_SwapWindow)},
                               {"SDL_GL_GetProcAddress", slot(s.GL_GetProcAddress)},
                               {"SDL_PollEvent", slot(s.PollEvent)},
                               {"SDL_GetTicks64", slot(s.GetTicks64)},
                               {"SDL_Delay", slot(s.Delay)},
                               {"SDL_ShowSimpleMessageBox", slot(s.ShowSimpleMessageBox)},
                               {"SDL_ShowMessageBox", slot(s.ShowMessageBox)}},
                              problem);
}

// The one place that names load, so open and sdl() share the same static table.
const RuntimeTable<SdlLibrary>& loaded() { return RuntimeTable<SdlLibrary>::once(load); }

}  // namespace

const SdlLibrary* SdlLibrary::open(std::string& problem) { return loaded().get(problem); }

// If nothing has opened the library yet, this call loads it, so the abort below is reached when
// the load itself has failed.
const SdlLibrary& sdl() {
    std::string problem;
    if (const SdlLibrary* s = loaded().get(problem)) return *s;
    // Only reached by a call before open() said yes: a fault in the host, not the machine.
    std::fprintf(stderr, "zuvirazov: SDL2 is used before it was opened (%s)\n", problem.c_str());
    // A reference cannot stand for failure, so there is nothing to return here.
    std::abort();
}

}  // namespace zv
