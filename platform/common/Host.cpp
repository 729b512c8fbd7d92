#include "platform/common/Host.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "engine/services/System.h"
#include "platform/common/NodeDump.h"
#include "platform/common/StateDump.h"
#include "platform/common/HostServices.h"

namespace zv {

Host::Host() = default;

Host::~Host() = default;

bool Host::launch(Application& app, std::string& error) {
    app_ = &app;
    // The records the dump shows start with this run.
    AudioEngine::getInstance()->clearPlayedEffects();
    FileUtils::getInstance()->clearWrittenFiles();
    TextureCache::getInstance().removeAllTextures();
    TextureCache::getInstance().clearMissingNames();
    FileUtils::getInstance()->clearMissingAssets();
    System::clearRecords();
    installHostClock([this] { return now(); });
    if (!app.applicationDidFinishLaunching()) {
        error = "the application did not start";
        return false;
    }
    return true;
}

void Host::shutdownEngine() {
    Director* director = Director::getInstance();
    director->reset();
    director->setRenderer(nullptr);
    installHostClock(nullptr);
    // The GL context goes with the host: cached pictures must upload again in the next one.
    TextureCache::getInstance().forgetGpu();
    renderer_.reset();
}

void Host::stepFrame() {
    Director* director = Director::getInstance();
    if (drawOnlyWhenNeeded_ && renderer_) {
        director->setRenderer(nullptr);
        director->mainLoop(static_cast<float>(kFrameSeconds));
        director->setRenderer(renderer_.get());
        // Drawn right after the frame's updates, exactly what the frame would
        // have drawn, so a capture asked for during it completes in it.
        Scene* scene = director->getRunningScene();
        if (scene && director->isAnimationRunning() && renderer_->hasPendingCapture()) renderer_->drawScene(*scene);
    } else {
        director->mainLoop(static_cast<float>(kFrameSeconds));
    }
    ++frames_;
    presentFrame();
}

namespace {

// The script's finger; the desktop's mouse is finger 0 too, as the first touch.
constexpr int kScriptTouchId = 0;

void feedTouch(GLView* view, int phase, double x, double y) {
    if (!view) return;
    Vec2 screen = view->convertDesignToScreen(Vec2(static_cast<float>(x), static_cast<float>(y)));
    int id = kScriptTouchId;
    float xs[] = {screen.x};
    float ys[] = {screen.y};
    switch (phase) {
        case 0: view->handleTouchesBegin(1, &id, xs, ys); break;
        case 1: view->handleTouchesMove(1, &id, xs, ys); break;
        default: view->handleTouchesEnd(1, &id, xs, ys); break;
    }
}

}  // namespace

void Host::touchDown(double x, double y) { feedTouch(view_, 0, x, y); }
void Host::touchMove(double x, double y) { feedTouch(view_, 1, x, y); }
void Host::touchUp(double x, double y) { feedTouch(view_, 2, x, y); }

void Host::pressBack() {
    if (!view_) return;
    view_->handleKeyPressed(KeyCode::KEY_BACK);
    view_->handleKeyReleased(KeyCode::KEY_BACK);
}

void Host::enterBackground() {
    if (app_) app_->applicationDidEnterBackground();
}

void Host::enterForeground() {
    if (app_) app_->applicationWillEnterForeground();
}

void Host::storeValue(const ScriptCommand& command) { writeStoreValue(command); }

bool Host::saveShot(const std::string& path, std::string& error) {
    if (!renderer_) {
        error = "nothing is drawn (no GL context)";
        return false;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        error = "no scene is running";
        return false;
    }
    renderer_->drawScene(*scene);
    Image image;
    if (!renderer_->readFramebuffer(image)) {
        error = "the frame cannot be read back";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!image.saveToFile(path, true)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string Host::stateDump() { return buildStateDump(now()); }

}  // namespace zv
