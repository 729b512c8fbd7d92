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
#include "engine/services/SafeFile.h"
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
    // The frame being played is counted first: what it records (a sound, a file,
    // a message) carries its time, the director's, not the one before.
    ++frames_;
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
    presentFrame();
}

void Host::touchDown(double x, double y, int finger) {
    if (!view_) return;
    const Vec2 p = view_->convertDesignToScreen(Vec2(static_cast<float>(x), static_cast<float>(y)));
    // A finger that is down already is lifted first, so no touch is ever lost.
    for (const Finger& f : fingers_)
        if (f.id == finger) {
            touchUp(x, y, finger);
            break;
        }
    fingers_.push_back({finger, p.x, p.y});
    float xs[] = {p.x};
    float ys[] = {p.y};
    view_->handleTouchesBegin(1, &finger, xs, ys);
}

void Host::touchMove(double x, double y, int finger) {
    if (!view_) return;
    const Vec2 p = view_->convertDesignToScreen(Vec2(static_cast<float>(x), static_cast<float>(y)));
    bool down = false;
    for (Finger& f : fingers_)
        if (f.id == finger) {
            f.x = p.x;
            f.y = p.y;
            down = true;
        }
    if (!down) return;  // a move without a finger down is no touch
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (const Finger& f : fingers_) {
        ids.push_back(f.id);
        xs.push_back(f.x);
        ys.push_back(f.y);
    }
    view_->handleTouchesMove(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
}

void Host::touchUp(double x, double y, int finger) {
    if (!view_) return;
    const Vec2 p = view_->convertDesignToScreen(Vec2(static_cast<float>(x), static_cast<float>(y)));
    for (auto it = fingers_.begin(); it != fingers_.end(); ++it)
        if (it->id == finger) {
            fingers_.erase(it);
            break;
        }
    float xs[] = {p.x};
    float ys[] = {p.y};
    view_->handleTouchesEnd(1, &finger, xs, ys);
}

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
    const std::vector<uint8_t> png = renderer_->framebufferPng(true);
    if (png.empty()) {
        error = "the frame cannot be read back";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string why;
    if (!writeFileSafely(path, png.data(), png.size(), &why)) {
        error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

std::string Host::stateDump() { return buildStateDump(now()); }

}  // namespace zv
