#pragma once
// The SDL2 functions the desktop host uses, opened when the window opens (see
// RuntimeLibrary.h). Call sites read `sdl().CreateWindow(...)`.

#include <SDL.h>

#include <string>

namespace zv {

struct SdlLibrary {
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_LogSetOutputFunction) LogSetOutputFunction;
    decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
    decltype(&SDL_GetDisplayBounds) GetDisplayBounds;
    decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_GetWindowFlags) GetWindowFlags;
    decltype(&SDL_GetWindowSize) GetWindowSize;
    decltype(&SDL_SetWindowFullscreen) SetWindowFullscreen;
    decltype(&SDL_GL_SetAttribute) GL_SetAttribute;
    decltype(&SDL_GL_CreateContext) GL_CreateContext;
    decltype(&SDL_GL_DeleteContext) GL_DeleteContext;
    decltype(&SDL_GL_MakeCurrent) GL_MakeCurrent;
    decltype(&SDL_GL_GetCurrentWindow) GL_GetCurrentWindow;
    decltype(&SDL_GL_GetDrawableSize) GL_GetDrawableSize;
    decltype(&SDL_GL_SetSwapInterval) GL_SetSwapInterval;
    decltype(&SDL_GL_SwapWindow) GL_SwapWindow;
    decltype(&SDL_GL_GetProcAddress) GL_GetProcAddress;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_GetTicks64) GetTicks64;
    decltype(&SDL_Delay) Delay;
    decltype(&SDL_ShowSimpleMessageBox) ShowSimpleMessageBox;
    decltype(&SDL_ShowMessageBox) ShowMessageBox;

    // Loaded once and kept for the process; nullptr (and why in `problem`)
    // when the library or one of its functions is missing.
    static const SdlLibrary* open(std::string& problem);
};

// The functions, once open() has succeeded (the window and the sound open it
// before anything else they do).
const SdlLibrary& sdl();

}  // namespace zv
