#pragma once
// The whole game on the headless host, for benchmarks that measure scenes as
// they really run (no ads, a data folder of their own).
//
// Frame benchmarks use a FreshGame: a game started for that benchmark alone,
// drawing every frame, whose frame() waits for the GPU inside the timing, and
// which stops when the benchmark ends, so no scene of one benchmark is left
// running (or holding actions) under the next. startedGame() is the one game a
// program shares for benchmarks that only build things.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "game/app/GameEntry.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/headless/HeadlessHost.h"

namespace zvbench {

// The services (store, files, search paths) once per program.
inline bool servicesUp(const char* dataDirName, std::string& error) {
    static std::string failure;
    static const bool up = [&] {
        zv::LaunchOptions options;
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() / dataDirName).string();
        options.assetsDir = ZV_ASSET_DIR;
        for (const char* network : zv::LaunchOptions::kAdNetworks) options.ads[network] = zv::AdFill::None;
        zv::LaunchOptions::setCurrent(options);
        return zv::setUpServices(options, ZV_ASSET_DIR, failure);
    }();
    error = failure;
    return up;
}

struct Game {
    std::unique_ptr<zv::Application> app;
    zv::HeadlessHost host;
    bool ready = false;
    std::string error;
};

// `dataDirName` names the temporary data folder, one per benchmark program;
// `config` is the host's (drawEveryFrame: each advanced frame is drawn, so a
// frame's time includes the GL work and the renderer counts its draw calls).
inline Game& startedGame(const char* dataDirName, const zv::HeadlessHost::Config& config = {}) {
    static Game* g = [dataDirName, config] {
        auto* s = new Game();
        if (!servicesUp(dataDirName, s->error)) return s;
        s->app = createGameApplication(zv::LaunchOptions::current());
        s->ready = s->host.start(*s->app, config, s->error);
        return s;
    }();
    return *g;
}

class FreshGame {
public:
    FreshGame(benchmark::State& state, const char* dataDirName, int width = 640, int height = 1136)
        : state_(state) {
        zv::AutoreleasePool::instance().drain();
        liveBefore_ = zv::Ref::getLiveCount();
        if (servicesUp(dataDirName, error_)) {
            app_ = createGameApplication(zv::LaunchOptions::current());
            zv::HeadlessHost::Config config;
            config.width = width;
            config.height = height;
            config.drawEveryFrame = true;
            ready_ = host_.start(*app_, config, error_);
        }
        if (!ready_) state.SkipWithError(error_.c_str());
        else if (!host_.isDrawing()) state.SkipWithError("no GL context: nothing would be drawn");
    }
    ~FreshGame() {
        if (!ready_) return;
        if (framed_) state_.counters["draw calls"] = double(drawCalls_);
        host_.stop();
        zv::AutoreleasePool::instance().drain();
        // Pictures stay in the texture cache on purpose; scenes and actions must not.
        state_.counters["actions left"] = double(zv::Director::getInstance()->getActionManager()->getNumberOfRunningActions());
        state_.counters["objects left"] = double(zv::Ref::getLiveCount()) - double(liveBefore_);
    }
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;

    bool ready() const { return ready_; }
    zv::HeadlessHost& host() { return host_; }

    // One frame, drawn, and the GPU done with it.
    void frame() {
        host_.advance(1);
        glFinish();
        framed_ = true;
        if (zv::Renderer* r = zv::Director::getInstance()->getRenderer()) drawCalls_ = r->getDrawCallsLastFrame();
    }

private:
    benchmark::State& state_;
    std::unique_ptr<zv::Application> app_;
    zv::HeadlessHost host_;
    bool ready_ = false;
    std::string error_;
    size_t liveBefore_ = 0;
    unsigned drawCalls_ = 0;
    bool framed_ = false;
};

}  // namespace zvbench
