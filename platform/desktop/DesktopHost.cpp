/*
 * Runs the game in an SDL window at 60 frames a second, alongside an optional script. run opens
 * the window, then sets up the presenter, renderer, view and sound, launches the application and
 * enters one loop that handles events, advances the script, steps a frame and sleeps until the
 * next is due. Input arrives through handlers that pass it to the view or to the host's own calls.
 * The game draws into the presenter's framebuffer, which presentFrame scales into the window.
 * Teardown starts with the engine and ends with the window.
 */
#include "platform/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/System.h"
#include "platform/common/HostServices.h"
#include "platform/desktop/DesktopGLView.h"
#include "platform/desktop/SdlLibrary.h"
#include "platform/desktop/SdlMixerBackend.h"
#include "platform/desktop/UrlOpener.h"

namespace zv {

DesktopHost::DesktopHost() = default;

// System can hold these handlers beyond the host's life, and two of them carry a raw window
// pointer, so they are taken out here.
DesktopHost::~DesktopHost() {
    System::setMessageBoxHandler(nullptr);
    System::setConfirmHandler(nullptr);
    System::setOpenURLHandler(nullptr);
}

// Needs an open window whose GL context is current, since SDL is asked for it rather than window_.
void DesktopHost::installSystemHandlers() {
    SDL_Window* window = sdl().GL_GetCurrentWindow();
    System::setMessageBoxHandler([window](const std::string& title, const std::string& text) {
        sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window);
    });
    System::setConfirmHandler([window](const std::string& title, const std::string& text) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        };
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = window;
        data.title = title.c_str();
        data.message = text.c_str();
        data.numbuttons = 2;
        data.buttons = buttons;
        int chosen = 0;
        // A failed box, or one closed without a button, which leaves chosen at -1, counts as No.
        if (sdl().ShowMessageBox(&data, &chosen) != 0) return false;
        return chosen == 1;
    });
    System::setOpenURLHandler([](const std::string& url) { return openURLWithSystemOpener(url); });
}

void DesktopHost::presentFrame() {
    const SdlWindow::Box box = window_.drawableDeviceRect();
    const Color4F bars = view_ ? view_->getBarColor() : Color4F{0.f, 0.f, 0.f, 1.f};
    presenter_.present(window_.drawableWidth(), window_.drawableHeight(), box.x, box.y, box.w, box.h, bars);
    window_.swapBuffers();
}

int DesktopHost::run(Application& app, int deviceWidth, int deviceHeight, ScriptRunner* script,
                     std::string& error) {
    if (!window_.open(deviceWidth, deviceHeight, error)) return 1;
    if (!presenter_.init(deviceWidth, deviceHeight, error)) return 1;
    renderer_ = std::make_unique<GLRenderer>();
    renderer_->setProgramCache(ProgramCache(programCacheFolder(), ProgramCache::Driver::from(sdl().GL_GetProcAddress)));
    if (!renderer_->init(&error)) return 1;
    renderer_->setFramebuffer(presenter_.framebuffer(), deviceWidth, deviceHeight);

    Director* director = Director::getInstance();
    DesktopGLView* view = DesktopGLView::create("zuvirazov", &window_);
    if (!view) {
        error = "cannot make the game's view";
        return 1;
    }
    view_ = view;
    director->setOpenGLView(view);
    director->setRenderer(renderer_.get());

    std::string audioProblem;
    if (auto backend = SdlMixerBackend::create(audioProblem)) {
        AudioEngine::getInstance()->setBackend(std::move(backend));
    } else {
        // No audio device, or no sound library installed.
        ZV_LOG_WARN("no sound (%s): the game plays silently", audioProblem.c_str());
    }
    installSystemHandlers();

    frames_ = 0;
    if (!launch(app, error)) {
        shutdownEngine();
        Director::getInstance()->setOpenGLView(nullptr);
        view_ = nullptr;
        return 1;
    }

    bool quit = false;
    SdlWindow::Handlers handlers;
    auto touch = [this](int phase) {
        return [this, phase](int id, float x, float y) {
            const int ids[] = {id};
            const float xs[] = {x};
            const float ys[] = {y};
            if (phase == 0) view_->handleTouchesBegin(1, ids, xs, ys);
            else if (phase == 1) view_->handleTouchesMove(1, ids, xs, ys);
            else view_->handleTouchesEnd(1, ids, xs, ys);
        };
    };
    handlers.touchBegan = touch(0);
    handlers.touchMoved = touch(1);
    handlers.touchEnded = touch(2);
    handlers.back = [this] { pressBack(); };
    handlers.background = [this] { enterBackground(); };
    handlers.foreground = [this] { enterForeground(); };
    handlers.close = [&quit] { quit = true; };

    int status = 0;
    long long pendingFrames = 0;
    Uint64 start = sdl().GetTicks64();
    while (!quit) {
        window_.pollEvents(handlers);
        if (quit) break;
        // The script is asked again only when its frames have passed: if advance returns 3, this
        // pass and the next two each step one, and the fourth asks again. It must not wait for
        // input, or the window would freeze. A finished script leaves the loop running for the
        // player.
        if (script && pendingFrames == 0 && script->state() == ScriptRunner::State::Running) {
            pendingFrames = script->advance(*this, false);
            if (script->state() == ScriptRunner::State::Quit) break;
            if (script->state() == ScriptRunner::State::Failed) {
                error = script->error();
                status = script->exitCode();
                break;
            }
        }
        stepFrame();
        if (pendingFrames > 0) --pendingFrames;
        if (view->isEndRequested()) break;
        // Real time: frame n is due n/60 s after the start.
        Uint64 due = start + static_cast<Uint64>(static_cast<double>(frames_) * kFrameSeconds * 1000.0);
        Uint64 nowTicks = sdl().GetTicks64();
        if (due > nowTicks) sdl().Delay(static_cast<Uint32>(std::min<Uint64>(due - nowTicks, 100)));
        else if (nowTicks - due > 250) start = nowTicks - static_cast<Uint64>(static_cast<double>(frames_) * kFrameSeconds * 1000.0);
    }

    shutdownEngine();
    // The view points at the window, which closes now.
    Director::getInstance()->setOpenGLView(nullptr);
    view_ = nullptr;
    AudioEngine::getInstance()->setBackend(nullptr);
    // Releases GL objects, so it has to come before the window and its context go.
    presenter_.release();
    window_.close();
    return status;
}

}  // namespace zv
