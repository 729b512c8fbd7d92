#pragma once
// The whole game started once on the headless host, for benchmarks that
// measure scenes as they really run (no ads, a data folder of their own).

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/GameEntry.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/headless/HeadlessHost.h"

namespace zvbench {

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
        zv::LaunchOptions options;
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() / dataDirName).string();
        options.assetsDir = ZV_ASSET_DIR;
        for (const char* network : zv::LaunchOptions::kAdNetworks) options.ads[network] = zv::AdFill::None;
        zv::LaunchOptions::setCurrent(options);
        if (!zv::setUpServices(options, ZV_ASSET_DIR, s->error)) return s;
        s->app = createGameApplication(options);
        s->ready = s->host.start(*s->app, config, s->error);
        return s;
    }();
    return *g;
}

}  // namespace zvbench
