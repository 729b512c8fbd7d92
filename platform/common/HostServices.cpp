/*
 * Prepares the engine's services before the game is launched and closes the store at the end.
 * setUpServices settles the data folder first, because the writable path, the sweep of leftover
 * temporaries and the store all hang on it; the asset folder, the seed and the date follow from
 * the launch options. The results live in the engine's shared services rather than here, so the
 * functions hold no state of their own. installHostClock and writeStoreValue act on those same
 * services during a run, and programCacheFolder needs the writable path to be set.
 */
#include "platform/common/HostServices.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SafeFile.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "platform/common/Script.h"

namespace zv {

namespace {
constexpr const char* kAppFolder = "zuvirazov";
}  // namespace

// A variable counts only when its value starts with a slash; an empty or relative one is passed
// over for the next choice. The last resort is a relative name, which defaultDataDirFor turns into
// an absolute path.
std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/" + kAppFolder;
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/" + kAppFolder;
    return std::string(kAppFolder) + "-data";
}

std::string defaultDataDirFor(const LaunchOptions& options) {
    namespace fs = std::filesystem;
    std::string dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::path absolute = fs::absolute(dataDir, ec);
    // This works on the text alone, without following links. "/tmp/run/../data/" becomes
    // "/tmp/data/", and the loop below takes off the last slash but leaves a bare "/" whole. If
    // the absolute path cannot be found, the folder stays as given.
    if (!ec) dataDir = absolute.lexically_normal().string();
    while (dataDir.size() > 1 && dataDir.back() == '/') dataDir.pop_back();
    return dataDir;
}

namespace {
// The folders of the data folder the game writes files in.
constexpr const char* kWrittenFolders[] = {"", "shared", "demo", "programs"};
// Files every asset folder of the game has, the page's first package included
// (platform/web/start-assets.txt): the level table and the main menu's pictures.
constexpr const char* kGameAssetMarks[] = {"LevelInfo.plist", "mainscreen_Background.png", "mainscreen_Play.png"};
}  // namespace

bool checkAssetFolder(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "--assets \"" + folder + "\" is not a folder";
        return false;
    }
    // Missing files are gathered rather than reported at the first, so one message names them all.
    std::string missing;
    for (const char* mark : kGameAssetMarks) {
        // With an error code passed in, a file that cannot be examined counts as missing instead
        // of throwing.
        if (fs::is_regular_file(fs::path(folder) / mark, ec)) continue;
        missing += missing.empty() ? "" : ", ";
        missing += mark;
    }
    if (missing.empty()) return true;
    error = "--assets \"" + folder + "\" does not hold the game's assets (missing " + missing + ")";
    return false;
}

// Only the data folder can make this fail. An asset folder that does not exist is logged and still
// used as the search path.
bool setUpServices(const LaunchOptions& options, const std::string& defaultAssetDir, std::string& error) {
    namespace fs = std::filesystem;
    std::string dataDir = defaultDataDirFor(options);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // A folder that is there already is no error for create_directories, so success is judged by
    // the error code and by what now stands at the path.
    if (ec || !fs::is_directory(dataDir)) {
        error = "cannot use the data folder " + dataDir + (ec ? ": " + ec.message() : std::string());
        return false;
    }

    std::string assets = options.assetsDir.empty() ? defaultAssetDir : options.assetsDir;
    if (!assets.empty()) {
        fs::path assetPath = fs::absolute(assets, ec);
        if (!ec) assets = assetPath.lexically_normal().string();
        if (!fs::is_directory(assets))
            ZV_LOG_WARN("the asset folder %s does not exist", FileUtils::shownPath(assets).c_str());
    }

    FileUtils* files = FileUtils::getInstance();
    FileUtils::setAppFolderName(kAppFolder);
    files->setWritablePath(dataDir);
    files->setSearchPaths(assets.empty() ? std::vector<std::string>{} : std::vector<std::string>{assets});

    // A run killed mid-write leaves its temporary beside the file it replaced.
    for (const char* sub : kWrittenFolders) removeStaleTemporaries((fs::path(dataDir) / sub).string());

    // The store says itself, once, when it cannot save.
    Store::getInstance()->open((fs::path(dataDir) / Store::kFileName).string());

    // Runs repeat: without --seed the seed is fixed too.
    seedRandom(options.seed.value_or(1));
    // Both branches set the clock, so a date fixed by an earlier setup in the same process does
    // not carry over.
    if (options.date) {
        Clock::setFixedDate(options.date->year, options.date->month, options.date->day);
    } else {
        Clock::clearFixedDate();
    }
    return true;
}

std::string programCacheFolder() {
    // The subfolder's name also stands in kWrittenFolders, which is how its leftover temporaries
    // get swept; change both together.
    const std::string dir = FileUtils::getInstance()->getWritablePath();
    return dir.empty() ? dir : (std::filesystem::path(dir) / "programs").string();
}

void shutDownServices() {
    Store::getInstance()->close();
}

void installHostClock(std::function<double()> now) {
    FileUtils::getInstance()->setTimeSource(now);
    AudioEngine::getInstance()->setTimeSource(now);
    // The last use may move the function; the two calls above need their own copies, so this one
    // has to stay last.
    System::setTimeSource(std::move(now));
}

void writeStoreValue(const ScriptCommand& c) {
    Store* store = Store::getInstance();
    switch (c.storeType) {
        case ScriptCommand::StoreType::Bool: store->setBoolForKey(c.key, c.boolValue); break;
        case ScriptCommand::StoreType::Int: store->setIntegerForKey(c.key, static_cast<int>(c.intValue)); break;
        case ScriptCommand::StoreType::Float: store->setFloatForKey(c.key, static_cast<float>(c.floatValue)); break;
        case ScriptCommand::StoreType::String: store->setStringForKey(c.key, c.stringValue); break;
    }
    // Flushing after each command means the value does not wait for shutDownServices to be saved.
    store->flush();
}

}  // namespace zv
