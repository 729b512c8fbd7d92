#pragma once
// The headless host: no window, an offscreen GLES2 framebuffer of the device's
// size (EGL, works without an X server or GPU), a virtual clock of frames of
// exactly 1/60 s that runs as fast as the machine allows, scripted input and
// the recording audio backend.
//
// In a test:
//     zv::HeadlessHost host;
//     std::string error;
//     ASSERT_TRUE(host.start(app, {}, error)) << error;
//     host.tap(320, 284);
//     host.wait(0.5);
//     auto state = nlohmann::json::parse(host.dump());

#include <functional>
#include <memory>
#include <string>

#include "platform/common/Host.h"

namespace zv {

class EglContext;

class HeadlessHost : public Host {
public:
    struct Config {
        int width = 640;
        int height = 1136;
        // Draw every frame through the GL renderer. Without it nothing is drawn
        // and `shot` fails, which GL-free logic tests may prefer.
        bool draw = true;
        // Draw every frame, not only those a capture waits for (the pictures
        // are the same; this only costs time).
        bool drawEveryFrame = false;
    };

    HeadlessHost();
    ~HeadlessHost() override;

    // Makes the view (and the GL context and renderer when drawing), installs
    // the recording audio backend and launches `app`. If no GL context can be
    // made the host warns and runs without drawing.
    bool start(Application& app, const Config& config, std::string& error);
    // Ends the run: the director forgets its scenes, the engine's hooks are removed.
    void stop();
    // The same, when the process ends right after: the GL context is left for
    // the exit to take whole, not taken apart piece by piece (a few
    // milliseconds of every short run).
    void stopBeforeExit();
    bool isStarted() const { return started_; }
    bool isDrawing() const { return renderer_ != nullptr; }

    void advance(long long frames);
    // Draws the running scene as the last frame left it and waits for the GPU
    // (what a window would show; frames are otherwise drawn only for shots).
    void drawCurrentFrame();
    // round(seconds * 60) frames.
    void wait(double seconds);
    // Down, one frame, up - the script's `tap`.
    void tap(double x, double y);
    // Down, a move every frame for `seconds`, up - the script's `drag`.
    void drag(double x1, double y1, double x2, double y2, double seconds);
    std::string dump() { return stateDump(); }
    bool shot(const std::string& path, std::string& error) { return saveShot(path, error); }

    // Runs a script to its end on this host. Returns 0 (ended or quit), 2 (a
    // line that cannot be parsed) or 1 (a command failed), with the reason in `error`.
    int runScript(const std::string& text, std::string* error = nullptr,
                  std::function<void(const std::string&)> dumpOutput = {});
    int runScript(ScriptRunner& runner, std::string* error = nullptr);

private:
    void endRun();
    std::unique_ptr<EglContext> gl_;
    bool started_ = false;
};

}  // namespace zv
