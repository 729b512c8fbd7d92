/*
 * Runs an application with no window, on a clock that moves only when a caller asks for frames.
 * Starting sets up the GL context and renderer if wanted, then the view and the recording
 * services, and launches the app last. Input, waiting and scripts then move the game on through
 * advance. Both ways of stopping shut the engine down while the GL context still exists and differ
 * only in what becomes of that context.
 */
#include "platform/headless/HeadlessHost.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RecordingAudioBackend.h"
#include "engine/services/System.h"
#include "platform/common/HostServices.h"
#include "platform/common/Script.h"
#include "platform/headless/EglContext.h"
#include "platform/headless/HeadlessGLView.h"

namespace zv {

HeadlessHost::HeadlessHost() = default;

HeadlessHost::~HeadlessHost() { stop(); }

bool HeadlessHost::start(Application& app, const Config& config, std::string& error) {
    // Ends the earlier run while its own context is alive; assigning gl_ below would otherwise
    // destroy it under a running engine.
    if (started_) stop();
    Director* director = Director::getInstance();
    director->reset();

    if (config.draw) {
        std::string glError;
        gl_ = EglContext::create(config.width, config.height, &glError);
        if (gl_ && gl_->makeCurrent()) {
            renderer_ = std::make_unique<GLRenderer>();
            renderer_->setProgramCache(ProgramCache(programCacheFolder(), gl_->programBinaryDriver()));
            std::string rendererError;
            if (renderer_->init(&rendererError)) {
                renderer_->setFramebuffer(gl_->getFramebuffer(), config.width, config.height);
            } else {
                ZV_LOG_WARN("headless: the renderer cannot start (%s); running without drawing",
                            rendererError.c_str());
                // Only the renderer is dropped, and isDrawing reports false from here on.
                renderer_.reset();
            }
        } else {
            ZV_LOG_WARN("headless: no offscreen GL context (%s); running without drawing", glError.c_str());
            gl_.reset();
        }
    }

    HeadlessGLView* view = HeadlessGLView::create("zuvirazov", config.width, config.height);
    if (!view) {
        error = "cannot make a view of " + std::to_string(config.width) + "x" + std::to_string(config.height);
        // started_ is still false, so stop would return at once; the renderer and then its context
        // are released by hand.
        renderer_.reset();
        gl_.reset();
        return false;
    }
    view_ = view;
    director->setOpenGLView(view);
    // Null when nothing is drawn. The host keeps ownership.
    director->setRenderer(renderer_.get());

    // Sounds are recorded, never played: no audio device is needed.
    AudioEngine::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
    // Message boxes and URLs are recorded and logged only.
    System::setMessageBoxHandler(nullptr);
    System::setConfirmHandler(nullptr);
    System::setOpenURLHandler(nullptr);

    drawOnlyWhenNeeded_ = !config.drawEveryFrame;
    frames_ = 0;
    // Set before launch so that stop does its work if the launch fails.
    started_ = true;
    if (!launch(app, error)) {
        stop();
        return false;
    }
    return true;
}

void HeadlessHost::stop() {
    if (!started_) return;
    endRun();
    gl_.reset();
}

void HeadlessHost::stopBeforeExit() {
    if (!started_) return;
    endRun();
    EglContext::leaveToExit(std::move(gl_));
}

// Leaves gl_ to the caller, which either destroys it or hands it to leaveToExit.
void HeadlessHost::endRun() {
    started_ = false;
    shutdownEngine();
    view_ = nullptr;
    app_ = nullptr;
}

void HeadlessHost::advance(long long frames) {
    for (long long i = 0; i < frames; ++i) stepFrame();
}

// Steps no frame, so the game's clock stays where it is.
void HeadlessHost::drawCurrentFrame() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!renderer_ || !scene) return;
    renderer_->drawScene(*scene);
    glFinish();
}

void HeadlessHost::wait(double seconds) { advance(framesForSeconds(seconds)); }

void HeadlessHost::tap(double x, double y) {
    touchDown(x, y);
    advance(1);
    touchUp(x, y);
}

// Each move follows one frame. With 3 frames from x 100 to 400, the moves go to 200, 300 and 400,
// the last exactly at the end point. With 0 frames the loop is skipped, so nothing is divided by
// zero and the release follows the press directly.
void HeadlessHost::drag(double x1, double y1, double x2, double y2, double seconds) {
    long long n = framesForSeconds(seconds);
    touchDown(x1, y1);
    for (long long i = 1; i <= n; ++i) {
        double f = static_cast<double>(i) / static_cast<double>(n);
        advance(1);
        touchMove(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
    }
    touchUp(x2, y2);
}

int HeadlessHost::runScript(const std::string& text, std::string* error,
                            std::function<void(const std::string&)> dumpOutput) {
    ScriptRunner runner(std::make_unique<TextScriptSource>(text));
    if (dumpOutput) runner.setDumpOutput(std::move(dumpOutput));
    return runScript(runner, error);
}

// The runner returns how many frames must pass before it can go on, and 0 ends the loop. The error
// text is overwritten even when the script succeeds.
int HeadlessHost::runScript(ScriptRunner& runner, std::string* error) {
    while (long long frames = runner.advance(*this, true)) advance(frames);
    if (error) *error = runner.error();
    return runner.state() == ScriptRunner::State::Failed ? runner.exitCode() : 0;
}

}  // namespace zv
