#pragma once
// The game binary's command line: what each option means is documented in
// docs/automation.md and printed by --help. Parsing never starts the game; a bad
// argument is reported with exit status 2.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// How a simulated ad network answers: it has an ad, has nothing, or fails.
enum class AdFill { Fill, None, Fail };

const char* adFillName(AdFill fill);

struct CalendarDate {
    int year = 0;   // e.g. 2024
    int month = 0;  // 1-12
    int day = 0;    // 1-31
};

struct LaunchOptions {
    // The simulated ad networks, in their lower-case option names.
    static constexpr const char* kAdNetworks[] = {"admob", "unity", "applovin", "startapp"};

    bool headless = false;
    int deviceWidth = 640;
    int deviceHeight = 1136;
    std::string dataDir;    // empty: the default writable folder
    std::string assetsDir;  // empty: the built asset folder
    std::string script;     // empty: no script; "-": standard input
    std::optional<CalendarDate> date;
    std::optional<unsigned long long> seed;
    std::map<std::string, AdFill> ads;  // every network present; default Fill
    bool offline = false;
    bool demo = false;
    int demoRecipe = 1;  // --demo N: which cart's recipe the demo plays (1..4)
    bool showcase = false;  // run the engine showcase instead of the game
    bool help = false;
    bool version = false;

    LaunchOptions();

    // The fill mode of a network by any spelling of its name ("ADMOB", "admob");
    // unknown networks answer None.
    AdFill adFill(const std::string& network) const;

    // The options the process was started with. main() sets them before the
    // application is created; the game reads them (ad modes, offline).
    static const LaunchOptions& current() { return mutableCurrent(); }
    static void setCurrent(const LaunchOptions& options) { mutableCurrent() = options; }

private:
    static LaunchOptions& mutableCurrent() {
        static LaunchOptions instance;
        return instance;
    }
};

struct ParsedLaunch {
    bool ok = false;
    std::string error;  // set when !ok: what was wrong, naming the argument
    LaunchOptions options;
};

ParsedLaunch parseLaunchOptions(const std::vector<std::string>& args);
ParsedLaunch parseLaunchOptions(int argc, const char* const* argv);

// Parses "admob=fill,unity=none": every network not named keeps `fill`.
bool parseAdList(const std::string& text, std::map<std::string, AdFill>& ads, std::string& error);
bool parseDate(const std::string& text, CalendarDate& date);

std::string launchUsage();

}  // namespace zv
