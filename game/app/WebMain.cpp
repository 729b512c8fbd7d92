// The browser game: the page's address becomes the command line (pre.js),
// the engine's services start on the in-browser file system (/assets from
// the bundle, /data kept in the browser's storage), and the game runs in the
// browser host until the tab closes. main() returns; the page's animation
// frames drive everything after it.

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "engine/director/Application.h"
#include "game/app/GameEntry.h"
#include "game/app/ScriptOpenScene.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/common/Script.h"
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

// A link can carry a script, so its file lines may write only below /tmp:
// the saved game in /data is the child's, and no address may overwrite it.
std::string pageScriptProblem(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        zv::ScriptParse parsed = zv::parseScriptLine(line, number);
        if (parsed.status != zv::ScriptParse::Status::Command) continue;
        const zv::ScriptCommand& c = parsed.command;
        const bool writes = c.kind == zv::ScriptCommand::Kind::Shot ||
                            (c.kind == zv::ScriptCommand::Kind::Dump && c.path != "-");
        const bool inTmp = c.path.rfind("/tmp/", 0) == 0 && c.path.find("..") == std::string::npos;
        if (writes && !inTmp)
            return "script line " + std::to_string(number) +
                   ": a page's script writes files only below /tmp/ (" + c.path + ")";
    }
    return {};
}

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

#if ZV_WEB_AUTOMATION
    std::string script = zv::web::pageScript();
#else
    // The release page takes no script from its address (pre.js says so once).
    std::string script;
#endif
    if (!script.empty()) {
        std::string bad = zv::ScriptRunner::validate(script);
        if (bad.empty()) bad = pageScriptProblem(script);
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
    if (!g_host.start(*g_app, options.deviceWidth, options.deviceHeight, script, error))
        return fail(1, error);
    return 0;
}
