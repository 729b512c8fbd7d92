#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/System.h"
#include "engine/services/TextureCache.h"
#include "platform/common/JsonWriter.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebBridge.h"
#include "platform/web/WebGLView.h"

namespace zv {

namespace {
// A stall longer than this (a dialog, a busy tab) is not caught up frame by
// frame: the game's clock just goes on from now.
constexpr long long kMaxCatchUpFrames = 15;
// How often the writable folder is written to the browser's storage.
constexpr double kPersistEveryMs = 1000.0;
}  // namespace

WebHost::WebHost() = default;

WebHost::~WebHost() {
    System::setMessageBoxHandler(nullptr);
    System::setConfirmHandler(nullptr);
    System::setOpenURLHandler(nullptr);
}

void WebHost::installSystemHandlers() {
    System::setMessageBoxHandler(
        [](const std::string& title, const std::string& text) { web::alertBox(title, text); });
    System::setConfirmHandler([this](const std::string& title, const std::string& text) {
        bool yes = web::confirmBox(title, text);
        // The dialog held the page: the clock goes on from its end.
        restartClock();
        return yes;
    });
    System::setOpenURLHandler([](const std::string& url) { return web::openInNewTab(url); });
}

bool WebHost::start(Application& app, int deviceWidth, int deviceHeight,
                    const std::string& realTimeScript, std::string& error) {
    width_ = deviceWidth;
    height_ = deviceHeight;
    if (emscripten_set_canvas_element_size("#canvas", width_, height_) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the page has no canvas";
        return false;
    }
    if (!makeContext(error)) return false;
    emscripten_set_webglcontextlost_callback("#canvas", this, EM_TRUE, &WebHost::onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", this, EM_TRUE,
                                                 &WebHost::onContextRestored);

    webView_ = WebGLView::create("zuvirazov", width_, height_);
    if (!webView_) {
        error = "cannot make a view of " + std::to_string(width_) + "x" + std::to_string(height_);
        return false;
    }
    view_ = webView_;
    Director* director = Director::getInstance();
    director->setOpenGLView(webView_);
    director->setRenderer(renderer_.get());
    AudioEngine::getInstance()->setBackend(std::make_unique<WebAudioBackend>());
    installSystemHandlers();

    frames_ = 0;
    if (!launch(app, error)) return false;
    if (!realTimeScript.empty()) {
        script_ =
            std::make_unique<ScriptRunner>(std::make_unique<TextScriptSource>(realTimeScript));
        // Each dump goes to the console as one line the driver can pick out.
        script_->setDumpOutput([](const std::string& dump) { web::consoleDump(dump); });
    }
    restartClock();
    emscripten_set_main_loop_arg(&WebHost::frameThunk, this, 0, 0);
    return true;
}

bool WebHost::makeContext(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_TRUE;  // the clipping masks
    attributes.antialias = EM_FALSE;
    // The page's pictures of the canvas (tests, screenshots) read the last frame.
    attributes.preserveDrawingBuffer = EM_TRUE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "this browser cannot draw the game (no WebGL)";
        return false;
    }
    context_ = static_cast<unsigned long>(context);
    renderer_ = std::make_unique<GLRenderer>();
    if (!renderer_->init(&error)) {
        renderer_.reset();
        return false;
    }
    renderer_->setFramebuffer(0, width_, height_);
    return true;
}

EM_BOOL WebHost::onContextLost(int, const void*, void* self) {
    // Handled (so the browser may give the context back); the game waits for it.
    static_cast<WebHost*>(self)->contextLost_ = true;
    return EM_TRUE;
}

EM_BOOL WebHost::onContextRestored(int, const void*, void* self) {
    static_cast<WebHost*>(self)->restoreContext();
    return EM_TRUE;
}

void WebHost::restoreContext() {
    // Everything of the old context is gone: a new one, a new renderer, and the
    // cached pictures upload again from the pixels they keep.
    Director* director = Director::getInstance();
    director->setRenderer(nullptr);
    renderer_.reset();
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    std::string error;
    if (!makeContext(error)) {
        ZV_LOG_ERROR("the picture cannot come back after the browser took it away: %s",
                     error.c_str());
        web::showProblem(error);
        return;
    }
    TextureCache::getInstance().forgetGpu();
    director->setRenderer(renderer_.get());
    contextLost_ = false;
    restartClock();
}

void WebHost::frameThunk(void* self) {
    static_cast<WebHost*>(self)->frame();
}

void WebHost::restartClock() {
    clockStartMs_ = emscripten_get_now();
    clockStartFrame_ = frames_;
}

void WebHost::frame() {
    if (ended_ || contextLost_) return;
    const double nowMs = emscripten_get_now();
    long long due =
        clockStartFrame_ + static_cast<long long>((nowMs - clockStartMs_) * 60.0 / 1000.0);
    long long behind = due - frames_;
    if (behind > kMaxCatchUpFrames) {
        restartClock();
        behind = 1;
    }
    // Screens faster than 60 Hz skip the animation frames that are not due.
    for (long long i = 0; i < behind; ++i) {
        if (script_ && pendingFrames_ == 0 && script_->state() == ScriptRunner::State::Running) {
            pendingFrames_ = script_->advance(*this, false);
            if (script_->state() == ScriptRunner::State::Failed)
                ZV_LOG_WARN("page script: %s", script_->error().c_str());
        }
        // Only the last frame of a catch-up is drawn: the others would never be seen.
        drawOnlyWhenNeeded_ = i + 1 < behind;
        stepFrame();
        if (pendingFrames_ > 0) --pendingFrames_;
        if (!firstFrameShown_) {
            firstFrameShown_ = true;
            web::started();
        }
    }
    drawOnlyWhenNeeded_ = false;
    if (nowMs - lastPersistMs_ >= kPersistEveryMs) {
        lastPersistMs_ = nowMs;
        web::persistData();
    }
    if (webView_->isEndRequested()) {
        ended_ = true;
        emscripten_cancel_main_loop();
        AudioEngine::getInstance()->stopAllEffects();
        AudioEngine::getInstance()->stopBackgroundMusic();
        web::persistData();
        web::showEnded();
    }
}

void WebHost::visibilityChanged(bool visible) {
    if (visible == !hidden_) return;
    hidden_ = !visible;
    if (hidden_) {
        enterBackground();
        web::persistData();
    } else {
        enterForeground();
        restartClock();
    }
}

std::string WebHost::runNow(const std::string& text) {
    JsonWriter out;
    out.beginObject();
    std::string bad = ScriptRunner::validate(text);
    std::vector<std::string> dumps;
    std::string error = bad;
    if (bad.empty()) {
        ScriptRunner runner(std::make_unique<TextScriptSource>(text));
        runner.setDumpOutput([&dumps](const std::string& dump) { dumps.push_back(dump); });
        // As the headless host: every frame runs, only those a capture needs are drawn.
        drawOnlyWhenNeeded_ = true;
        while (long long n = runner.advance(*this, true))
            for (long long i = 0; i < n; ++i) stepFrame();
        drawOnlyWhenNeeded_ = false;
        if (runner.state() == ScriptRunner::State::Failed) error = runner.error();
        restartClock();
    }
    out.key("ok").value(error.empty());
    out.key("error").value(error);
    out.key("dumps").beginArray();
    for (const std::string& dump : dumps) out.raw(dump);
    out.endArray();
    out.endObject();
    return out.take();
}

}  // namespace zv
