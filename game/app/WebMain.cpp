// The browser game: the page's address becomes the command line (pre.js),
// the engine's services start on the in-browser file system (/assets from
// the bundle, /data kept in the browser's storage), and the game runs in the
// browser host until the tab closes. main() returns; the page's animation
// frames drive everything after it.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/director/Application.h"
#include "game/app/GameEntry.h"
#include "game/app/ScriptOpenScene.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/common/ScriptOpen.h"
#include "platform/common/ScriptRunner.h"
#include "platform/web/WebBridge.h"
#include "platform/web/WebEvents.h"
#include "platform/web/WebHost.h"

namespace {

// The simulated host, with the browser's own answers where a page has them:
// the online state, a shared picture offered as a download.
class BrowserHostActivity : public SimulatedHost {
public:
    using SimulatedHost::SimulatedHost;
    bool isConnected() override { return zv::web::isOnline(); }
    void sharePhoto(const std::string& path) override {
        SimulatedHost::sharePhoto(path);
        zv::web::offerDownload(path);
    }
};

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "zuvirazov: %s\n", message.c_str());
    zv::web::showProblem(message);
    return status;
}

// Made once, kept for the life of the page.
std::unique_ptr<zv::Application> g_app;
zv::WebHost g_host;

}  // namespace

int main(int argc, char** argv) {
    zv::ParsedLaunch parsed = zv::parseLaunchOptions(argc, argv);
    if (!parsed.ok) return fail(2, parsed.error);
    const zv::LaunchOptions& options = parsed.options;

    std::string script = zv::web::pageScript();
    if (!script.empty()) {
        std::string bad = zv::ScriptRunner::validate(script);
        if (!bad.empty()) return fail(2, "the page's script: " + bad);
    }

    zv::setScriptOpenHandler(&openSceneFromScript);
    zv::LaunchOptions::setCurrent(options);
    std::string error;
    if (!zv::setUpServices(options, "/assets", error)) return fail(1, error);

    g_app = createGameApplication(options);
    SimulatedHostConfig config;
    config.admob = simulatedFillFor(options, "admob");
    config.unity = simulatedFillFor(options, "unity");
    config.applovin = simulatedFillFor(options, "applovin");
    config.startapp = simulatedFillFor(options, "startapp");
    Host::install(std::make_unique<BrowserHostActivity>(config));

    zv::web::attachHost(&g_host);
    if (!g_host.start(*g_app, options.deviceWidth, options.deviceHeight, script, error)) return fail(1, error);
    return 0;
}
