#pragma once
// The desktop window: SDL2 with an OpenGL ES 2.0 context (RGBA8, depth 24,
// stencil 8), opened at the device's aspect scaled to fit the monitor's work
// area. It may be resized or maximised, and F11 toggles full screen: the
// device's picture then keeps its shape in the middle with bars around it
// (deviceRect). It turns SDL's events into the game's: the left mouse button
// and touch fingers become touches in DEVICE pixels (top-left origin; a point
// on a bar lies outside the device), Esc and Backspace the back key, focus
// loss and minimising the background.

#include <functional>
#include <map>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace zv {

class SdlWindow {
public:
    struct Handlers {
        std::function<void(int id, float x, float y)> touchBegan;
        std::function<void(int id, float x, float y)> touchMoved;
        std::function<void(int id, float x, float y)> touchEnded;
        std::function<void()> back;
        std::function<void()> background;
        std::function<void()> foreground;
        std::function<void()> close;
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window titled "zuvirazov" for a device of the given pixel size.
    bool open(int deviceWidth, int deviceHeight, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Handles every pending event.
    void pollEvents(const Handlers& handlers);
    void swapBuffers();

    int deviceWidth() const { return deviceWidth_; }
    int deviceHeight() const { return deviceHeight_; }
    // The window's drawable size in pixels.
    int drawableWidth() const;
    int drawableHeight() const;

    // The scale the window opens at: window size / device size.
    static double fitScale(int deviceWidth, int deviceHeight, int areaWidth, int areaHeight);
    // Where the device's picture goes in an area of the given size: as large
    // as fits, its shape kept, centred (x, y from the area's top-left corner).
    struct Box {
        double x, y, w, h;
    };
    static Box deviceRect(int deviceWidth, int deviceHeight, int areaWidth, int areaHeight);
    // The device's place in the drawable, in drawable pixels.
    Box drawableDeviceRect() const;
    void toggleFullScreen();
    bool isFullScreen() const;

private:
    void handle(const SDL_Event& event, const Handlers& handlers);
    void setBackground(bool background, const Handlers& handlers);
    // Window pixels to device pixels.
    float toDeviceX(float windowX) const;
    float toDeviceY(float windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool minimised_ = false;
    bool videoInitialised_ = false;
    std::map<long long, int> fingerIds_;  // SDL finger -> our touch id
    int nextFingerId_ = 1;                // 0 is the mouse
};

}  // namespace zv
