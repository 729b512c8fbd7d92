#include "platform/desktop/SdlLibrary.h"

#include <cstdio>
#include <cstdlib>

#include "platform/desktop/RuntimeLibrary.h"

namespace zv {

namespace {

struct Loaded {
    SdlLibrary functions{};
    std::string problem;
    bool ok = false;
};

Loaded load() {
    Loaded l;
    SdlLibrary& s = l.functions;
    l.ok = openRuntimeLibrary("libSDL2-2.0.so.0",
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
                               {"SDL_PollEvent", slot(s.PollEvent)},
                               {"SDL_GetTicks64", slot(s.GetTicks64)},
                               {"SDL_Delay", slot(s.Delay)},
                               {"SDL_ShowSimpleMessageBox", slot(s.ShowSimpleMessageBox)},
                               {"SDL_ShowMessageBox", slot(s.ShowMessageBox)}},
                              l.problem);
    return l;
}

const Loaded& loaded() {
    static const Loaded l = load();
    return l;
}

}  // namespace

const SdlLibrary* SdlLibrary::open(std::string& problem) {
    if (!loaded().ok) {
        problem = loaded().problem;
        return nullptr;
    }
    return &loaded().functions;
}

const SdlLibrary& sdl() {
    if (!loaded().ok) {
        // Only reached by a call before open() said yes: a fault in the host, not the machine.
        std::fprintf(stderr, "zuvirazov: SDL2 is used before it was opened (%s)\n", loaded().problem.c_str());
        std::abort();
    }
    return loaded().functions;
}

}  // namespace zv
