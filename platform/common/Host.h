#pragma once
// What the headless and the desktop host share: launching the application,
// stepping frames of exactly 1/60 s, feeding script input through the view's
// touch and key path, saving pictures of the screen and the state dump.

#include <memory>
#include <string>
#include <vector>

#include "platform/common/ScriptRunner.h"

namespace zv {

class Application;
class GLRenderer;
class GLView;
class Scene;

class Host : public ScriptTarget {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    ~Host() override;

    // Seconds since start on the host's clock: frames / 60.
    double now() const { return static_cast<double>(frames_) * kFrameSeconds; }
    long long frames() const { return frames_; }
    Application* application() const { return app_; }
    GLView* view() const { return view_; }
    GLRenderer* renderer() const { return renderer_.get(); }

    // Runs one frame: the director's loop (actions, scheduled calls, scene
    // changes, drawing), then the host's presentation.
    virtual void stepFrame();

    // --- ScriptTarget: design units of the scene layer ------------------------
    // A finger goes down or up on its own; a move reports every finger that
    // is down, as a phone does, so a scene sees several touches in one event.
    void touchDown(double x, double y, int finger) override;
    void touchMove(double x, double y, int finger) override;
    void touchUp(double x, double y, int finger) override;
    void touchDown(double x, double y) { touchDown(x, y, 0); }
    void touchMove(double x, double y) { touchMove(x, y, 0); }
    void touchUp(double x, double y) { touchUp(x, y, 0); }
    void pressBack() override;
    void enterBackground() override;
    void enterForeground() override;
    void storeValue(const ScriptCommand& command) override;
    // Draws the current state once more (the clock does not move) and saves it.
    bool saveShot(const std::string& path, std::string& error) override;
    std::string stateDump() override;

protected:
    Host();
    // Points the engine's time sources at this host's clock and calls the
    // application's launch. False (with a reason) when the launch fails.
    bool launch(Application& app, std::string& error);
    // Forgets the engine state this host installed (director, view, handlers).
    void shutdownEngine();
    virtual void presentFrame() {}

    // Draw a frame only when something will look at it (a capture is waiting);
    // the picture is the same, the clock runs many times faster.
    bool drawOnlyWhenNeeded_ = false;
    Application* app_ = nullptr;  // not owned
    GLView* view_ = nullptr;      // retained by the director
    std::unique_ptr<GLRenderer> renderer_;
    long long frames_ = 0;

private:
    struct Finger {
        int id;
        float x, y;  // screen pixels
    };
    std::vector<Finger> fingers_;  // down now, in the order they went down
};

}  // namespace zv
