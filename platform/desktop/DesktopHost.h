#pragma once
// The desktop host: a window titled "zuvirazov" of the device's aspect, the
// game drawn at the device's size and scaled into it with its shape kept
// (bars of the game's bar colour fill a window of another shape), F11 for
// full screen, real-time frames of
// 1/60 s, mouse and touch input, Esc/Backspace as the back key, focus changes
// as background/foreground, sound through SDL2_mixer (silent with one warning
// when there is no audio device), real message boxes and the system's URL opener.
// A script runs alongside the player's input: `wait` takes real seconds.

#include <string>

#include "platform/common/Host.h"
#include "platform/desktop/FramePresenter.h"
#include "platform/desktop/SdlWindow.h"

namespace zv {

class DesktopHost : public Host {
public:
    DesktopHost();
    ~DesktopHost() override;

    // Runs until the window is closed, the game ends the view, or the script
    // says quit. Returns the exit status: 0 normally, 2 for a script line that
    // cannot be parsed, 1 for any other failure (`error` says why).
    int run(Application& app, int deviceWidth, int deviceHeight, ScriptRunner* script, std::string& error);

protected:
    void presentFrame() override;

private:
    void installSystemHandlers();

    SdlWindow window_;
    FramePresenter presenter_;
};

}  // namespace zv
