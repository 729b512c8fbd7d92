/*
 * Runs the desktop window: it starts SDL's video, opens a window with an OpenGL ES 2.0 context,
 * and turns SDL events into touch, back, close and background or foreground calls. open comes
 * first and stores the device size. deviceRect then places the device's picture both for drawing,
 * in drawable pixels, and for input, in window coordinates, so a press maps to the device point
 * shown under it. pollEvents passes each waiting event to handle, and close undoes whatever part
 * of open was done.
 */
#include "platform/desktop/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/SdlLibrary.h"

namespace zv {

SdlWindow::~SdlWindow() { close(); }

// The tighter axis decides. A 1080x1920 device on a 1920x1080 area gives min(1.6, 0.50625) =
// 0.50625, so open makes a 547x972 window. A 480x320 device on the same area could grow about
// three times, but is held at 1.
double SdlWindow::fitScale(int deviceWidth, int deviceHeight, int areaWidth, int areaHeight) {
    if (deviceWidth <= 0 || deviceHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return 1.0;
    // Leave room for the window frame and panels; never enlarge the device.
    double scale = std::min(0.9 * areaWidth / deviceWidth, 0.9 * areaHeight / deviceHeight);
    return std::min(1.0, scale);
}

// The largest centred box of the device's shape, which unlike fitScale may enlarge it. A 480x320
// device in a 1000x600 area gets scale min(2.083, 1.875) = 1.875, so a 900x600 box at 50, 0. If a
// size is zero or negative the box is the area itself, with negative sides raised to 0.
SdlWindow::Box SdlWindow::deviceRect(int deviceWidth, int deviceHeight, int areaWidth, int areaHeight) {
    if (deviceWidth <= 0 || deviceHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return {0, 0, double(std::max(0, areaWidth)), double(std::max(0, areaHeight))};
    const double scale = std::min(double(areaWidth) / deviceWidth, double(areaHeight) / deviceHeight);
    const double w = deviceWidth * scale, h = deviceHeight * scale;
    // Rounding the corner down keeps it on a whole pixel: an area 1001 wide leaves 101 beside a
    // box of 900, and 50.5 becomes 50.
    return {std::floor((areaWidth - w) * 0.5), std::floor((areaHeight - h) * 0.5), w, h};
}

// Uses drawable pixels because the GL viewport is measured in them; on a high-DPI display they can
// outnumber the window coordinates that toDeviceX and toDeviceY use.
SdlWindow::Box SdlWindow::drawableDeviceRect() const {
    return deviceRect(deviceWidth_, deviceHeight_, drawableWidth(), drawableHeight());
}

void SdlWindow::toggleFullScreen() {
    if (!window_) return;
    sdl().SetWindowFullscreen(window_, isFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::isFullScreen() const {
    // The desktop flag includes the bit of plain full screen, so the non-zero test is true for
    // either mode.
    return window_ && (sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::open(int deviceWidth, int deviceHeight, std::string& error) {
    deviceWidth_ = deviceWidth;
    deviceHeight_ = deviceHeight;
    if (!SdlLibrary::open(error)) {
        error = "cannot open the window library: " + error + " (run with --headless, or install SDL2)";
        return false;
    }
    if (sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the window system: ") + sdl().GetError();
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // The hint is added only when both variables are unset or empty; otherwise SDL's own error
        // stands alone.
        if ((!x11 || !*x11) && (!wayland || !*wayland)) error += " (no display found: run with --headless)";
        return false;
    }
    // Set before the first check that can fail after this point, so that close() also shuts the
    // subsystems down on those paths.
    videoInitialised_ = true;
    // Without a display SDL falls back to drivers that show nothing; unless
    // someone asked for one on purpose, say so instead of playing unseen.
    const char* driver = sdl().GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A dummy driver that SDL fell back to is refused, but SDL_VIDEODRIVER=dummy set by the user
    // passes.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        error = "no display found: run with --headless (or set DISPLAY)";
        close();
        return false;
    }
    // The surface the game asks for at launch.
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // These sizes must be set before CreateWindow, as SDL chooses the window's pixel format from
    // them.
    sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Starts as the device's own size, so if neither query fills it, fitScale still has a usable
    // area and gives 0.9.
    SDL_Rect usable{0, 0, deviceWidth, deviceHeight};
    if (sdl().GetDisplayUsableBounds(0, &usable) != 0) sdl().GetDisplayBounds(0, &usable);
    double scale = fitScale(deviceWidth, deviceHeight, usable.w, usable.h);
    // At least 1, because a very long, thin device could otherwise round to a side of 0.
    int w = std::max(1, static_cast<int>(std::lround(deviceWidth * scale)));
    int h = std::max(1, static_cast<int>(std::lround(deviceHeight * scale)));

    window_ = sdl().CreateWindow("zuvirazov", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                                   SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open the window: ") + sdl().GetError();
        close();
        return false;
    }
    context_ = sdl().GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL ES 2.0 context: ") + sdl().GetError();
        close();
        return false;
    }
    sdl().GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Vsync paces the loop where the driver offers it; the host paces it anyway.
    sdl().GL_SetSwapInterval(1);
    return true;
}

// Goes in reverse order of creation: context, window, subsystems. Each step is guarded and then
// reset, so close() works after a partial open and does nothing when the destructor calls it
// again.
void SdlWindow::close() {
    if (context_) {
        sdl().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        sdl().DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoInitialised_) {
        sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoInitialised_ = false;
    }
}

// 0 without a window, which makes drawableDeviceRect an empty box.
int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) sdl().GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) sdl().GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// SDL reports the mouse in window coordinates, so the box is worked out from the window size. With
// a 480-wide device shown in a box at 50 and 900 wide, 500 gives (500 - 50) * 480 / 900 = 240. A
// press on the bars is not clamped: 20 gives -16. The window must be open.
float SdlWindow::toDeviceX(float windowX) const {
    int w = 0, h = 0;
    sdl().GetWindowSize(window_, &w, &h);
    const Box box = deviceRect(deviceWidth_, deviceHeight_, w, h);
    return box.w > 0 ? static_cast<float>((windowX - box.x) * deviceWidth_ / box.w) : windowX;
}

float SdlWindow::toDeviceY(float windowY) const {
    int w = 0, h = 0;
    sdl().GetWindowSize(window_, &w, &h);
    const Box box = deviceRect(deviceWidth_, deviceHeight_, w, h);
    return box.h > 0 ? static_cast<float>((windowY - box.y) * deviceHeight_ / box.h) : windowY;
}

void SdlWindow::swapBuffers() {
    if (window_) sdl().GL_SwapWindow(window_);
}

void SdlWindow::pollEvents(const Handlers& handlers) {
    SDL_Event event;
    while (sdl().PollEvent(&event)) handle(event, handlers);
}

// Acts only on a change, so minimising, which can bring both a minimised and a focus-lost event,
// calls the background handler once. The state is stored first, so a handler that asks for the
// same state again returns at once.
void SdlWindow::setBackground(bool background, const Handlers& handlers) {
    if (background == inBackground_) return;
    inBackground_ = background;
    auto& handler = background ? handlers.background : handlers.foreground;
    if (handler) handler();
}

void SdlWindow::handle(const SDL_Event& event, const Handlers& h) {
    // Calling an empty std::function throws, so handlers that were not set are skipped.
    auto call = [](const std::function<void(int, float, float)>& f, int id, float x, float y) {
        if (f) f(id, x, y);
    };
    switch (event.type) {
        case SDL_QUIT:
            if (h.close) h.close();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    if (h.close) h.close();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    setBackground(true, h);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setBackground(true, h);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Being visible is not enough to return to the foreground; that waits for the
                    // focus, since a window can be shown without it.
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    minimised_ = false;
                    setBackground(false, h);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches. They are dropped here because the finger
            // cases below report the same touch, which would otherwise begin twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            call(h.touchBegan, 0, toDeviceX(static_cast<float>(event.button.x)),
                 toDeviceY(static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Without the button held this is only hovering, which a touch screen does not have.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            call(h.touchMoved, 0, toDeviceX(static_cast<float>(event.motion.x)),
                 toDeviceY(static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // Requiring mouseDown_ keeps each end paired with a reported beginning, for example
            // when the press came from elsewhere.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            call(h.touchEnded, 0, toDeviceX(static_cast<float>(event.button.x)),
                 toDeviceY(static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are normalised to the window.
            long long finger = static_cast<long long>(event.tfinger.fingerId);
            int ww = 0, wh = 0;
            sdl().GetWindowSize(window_, &ww, &wh);
            float x = toDeviceX(event.tfinger.x * static_cast<float>(ww));
            float y = toDeviceY(event.tfinger.y * static_cast<float>(wh));
            if (event.type == SDL_FINGERDOWN) {
                int id = nextFingerId_++;
                // Wraps to 1 rather than 0, because 0 is the mouse's id: after 1000000 the next
                // finger gets 1.
                if (nextFingerId_ > 1000000) nextFingerId_ = 1;
                fingerIds_[finger] = id;
                call(h.touchBegan, id, x, y);
            } else {
                auto it = fingerIds_.find(finger);
                // A finger whose press was not recorded has no id, so its movement and release are
                // ignored.
                if (it == fingerIds_.end()) break;
                int id = it->second;
                if (event.type == SDL_FINGERMOTION) {
                    call(h.touchMoved, id, x, y);
                } else {
                    // The id was copied out above because erasing invalidates the iterator. A
                    // later press by the same finger gets a new id.
                    fingerIds_.erase(it);
                    call(h.touchEnded, id, x, y);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding F11 would flip the mode back and forth.
            if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) toggleFullScreen();
            break;
        case SDL_KEYUP:
            // The phone's back key acts on release; Esc and Backspace stand in for it.
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE || event.key.keysym.sym == SDLK_AC_BACK)) {
                if (h.back) h.back();
            }
            break;
        default:
            break;
    }
}

}  // namespace zv
