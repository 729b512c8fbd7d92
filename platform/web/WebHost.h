#pragma once
// The browser host: a WebGL 1 canvas (stencil for the masks) of the device's
// size, frames of 1/60 s on the browser's animation frames in real time, mouse
// and touch as touches, Escape and the browser's back as the back key, the
// page hidden or shown as background and foreground, Web Audio, the page's
// dialogs. Scripts run two ways: the page's `?script=` in real time beside
// the player, and `run()` at once on the frame clock, as the headless host does.

#include <memory>
#include <string>
#include <vector>

#include "platform/common/Host.h"

namespace zv {

class WebGLView;

class WebHost : public Host {
  public:
    WebHost();
    ~WebHost() override;

    // Makes the context, the view and the renderer, launches `app` and hands
    // the frames to the browser. `realTimeScript` (may be empty) runs beside the player.
    bool start(Application& app, int deviceWidth, int deviceHeight,
               const std::string& realTimeScript, std::string& error);

    // Runs script lines now, frame after frame as fast as they go. Returns a
    // JSON object: {"ok":bool,"error":"...","dumps":[...]}.
    std::string runNow(const std::string& text);

    void browserBack() { pressBack(); }
    void visibilityChanged(bool visible);

  private:
    void frame();
    void installInput();
    void installSystemHandlers();
    void restartClock();
    bool makeContext(std::string& error);
    void restoreContext();
    static int onContextLost(int type, const void* event, void* self);
    static int onContextRestored(int type, const void* event, void* self);

    WebGLView* webView_ = nullptr;
    int width_ = 0, height_ = 0;
    unsigned long context_ = 0;
    std::unique_ptr<ScriptRunner> script_;
    long long pendingFrames_ = 0;
    double clockStartMs_ = 0;
    long long clockStartFrame_ = 0;
    double lastPersistMs_ = 0;
    bool ended_ = false;
    bool hidden_ = false;
    bool firstFrameShown_ = false;
    bool contextLost_ =
        false;  // the browser took the GL context away (a tablet under memory pressure)

    static void frameThunk(void* self);
};

}  // namespace zv
