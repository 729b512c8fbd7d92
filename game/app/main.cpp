// The game binary: reads the command line, sets up the engine's services,
// creates the application and runs it in the chosen host.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "game/app/GameEntry.h"
#include "game/app/demo/DemoScript.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/common/ScriptOpen.h"
#include "platform/common/ScriptRunner.h"
#include "platform/common/Showcase.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/InstallLayout.h"
#include "platform/headless/HeadlessHost.h"

namespace fs = std::filesystem;

namespace {

// The application this binary runs. The one place to plug the game in.
std::unique_ptr<zv::Application> createApplication() { return createGameApplication(zv::LaunchOptions::current()); }

// --showcase runs the engine showcase whatever the line above creates.
std::unique_ptr<zv::Application> createChosenApplication(const zv::LaunchOptions& options) {
    if (options.showcase) return std::make_unique<zv::ShowcaseApplication>();
    return createApplication();
}

// The demo walk of what runs: the game's, or the showcase's with --showcase.
std::string demoFor(const zv::LaunchOptions& options, const std::string& dir, const zv::Size& visible) {
    return options.showcase ? zv::showcaseDemoScript(dir, visible) : demoScript(options.demoRecipe, dir, visible);
}

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "zuvirazov: %s\n", message.c_str());
    return status;
}

std::unique_ptr<zv::ScriptRunner> makeRunner(const zv::LaunchOptions& options, const std::string& scriptText,
                                             bool realTime) {
    if (options.script.empty()) return nullptr;
    if (options.script == "-") {
        return std::make_unique<zv::ScriptRunner>(std::make_unique<zv::StreamScriptSource>(std::cin, realTime));
    }
    return std::make_unique<zv::ScriptRunner>(std::make_unique<zv::TextScriptSource>(scriptText));
}

int runHeadless(zv::Application& app, const zv::LaunchOptions& options, const std::string& scriptText,
                const std::string& demoDir) {
    zv::HeadlessHost host;
    zv::HeadlessHost::Config config;
    config.width = options.deviceWidth;
    config.height = options.deviceHeight;
    std::string error;
    if (!host.start(app, config, error)) return fail(1, error);

    int status = 0;
    if (!demoDir.empty()) {
        std::string script = demoFor(options, demoDir, zv::Director::getInstance()->getVisibleSize());
        // The walk beside its pictures, so it can be played elsewhere (the browser
        // test); without its shot and dump lines, which name this machine's folders.
        {
            std::ofstream walk(fs::path(demoDir) / "script.txt");
            std::istringstream lines(script);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("shot ", 0) != 0 && line.rfind("dump ", 0) != 0) walk << line << '\n';
        }
        status = host.runScript(script, &error);
        if (status == 0) std::printf("The demo's pictures are in %s\n", zv::FileUtils::shownPath(demoDir).c_str());
    } else if (auto runner = makeRunner(options, scriptText, false)) {
        status = host.runScript(*runner, &error);
    } else {
        // Nothing to play: show the first frame and end.
        host.advance(1);
        host.drawCurrentFrame();
    }
    host.stopBeforeExit();
    if (status != 0) return fail(status, error);
    return 0;
}

int runDesktop(zv::Application& app, const zv::LaunchOptions& options, const std::string& scriptText,
               const std::string& demoDir) {
    zv::DesktopHost host;
    std::unique_ptr<zv::ScriptRunner> runner;
    if (!demoDir.empty()) {
        // The demo plays in the window in real time; the visible size follows the
        // device's aspect as it will after launch.
        float w = static_cast<float>(options.deviceWidth), h = static_cast<float>(options.deviceHeight);
        zv::Size visible = (640.f / 1136.f < w / h) ? zv::Size(1136.f * w / h, 1136.f) : zv::Size(640.f, 640.f * h / w);
        runner = std::make_unique<zv::ScriptRunner>(
            std::make_unique<zv::TextScriptSource>(demoFor(options, demoDir, visible)));
    } else {
        runner = makeRunner(options, scriptText, true);
    }
    std::string error;
    int status = host.run(app, options.deviceWidth, options.deviceHeight, runner.get(), error);
    if (status != 0) return fail(status, error);
    if (!demoDir.empty()) std::printf("The demo's pictures are in %s\n", zv::FileUtils::shownPath(demoDir).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A driver that stops reading must not kill us mid-write: writes then fail
    // and the run ends with a message.
    std::signal(SIGPIPE, SIG_IGN);
    zv::ParsedLaunch parsed = zv::parseLaunchOptions(argc, argv);
    if (!parsed.ok) return fail(2, parsed.error + "\n" + zv::launchUsage());
    const zv::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(zv::launchUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zuvirazov %s\n", ZV_VERSION);
        return 0;
    }

    // A script file is checked whole before anything starts, `open` lines included.
    zv::setScriptOpenHandler(&openSceneFromScript);
    std::string scriptText;
    if (!options.script.empty() && options.script != "-") {
        std::string error;
        if (!zv::ScriptRunner::readFile(options.script, scriptText, error)) return fail(2, error);
        std::string bad = zv::ScriptRunner::validate(scriptText);
        if (!bad.empty()) return fail(2, bad);
    }

    if (!options.assetsDir.empty()) {
        std::string error;
        if (!zv::checkAssetFolder(options.assetsDir, error)) return fail(2, error);
    }

    zv::LaunchOptions::setCurrent(options);
    std::string error;
    if (!zv::setUpServices(options, zv::assetDirBesideExecutable(), error)) return fail(1, error);

    std::string demoDir;
    if (options.demo) {
        std::error_code ec;
        fs::path dir = fs::path(zv::defaultDataDirFor(options)) / "demo";
        fs::create_directories(dir, ec);
        if (ec) return fail(1, "cannot make the demo folder " + dir.string() + ": " + ec.message());
        demoDir = dir.string();
    }

    int status;
    {
        std::unique_ptr<zv::Application> app = createChosenApplication(options);
        status = options.headless ? runHeadless(*app, options, scriptText, demoDir)
                                  : runDesktop(*app, options, scriptText, demoDir);
    }
    zv::shutDownServices();
    std::fflush(stdout);
    std::fflush(stderr);
    // A desktop script read from standard input leaves its reader thread blocked
    // in a read; end without waiting for it.
    if (!options.headless && options.script == "-") _exit(status);
    return status;
}
