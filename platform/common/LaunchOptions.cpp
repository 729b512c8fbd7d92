/*
 * Turns the command line into LaunchOptions, or into one message about the first thing wrong with
 * it. The argv overload drops the program's name and hands the rest to the vector overload, which
 * walks the arguments once and lets small parsers check sizes, dates, numbers and ad lists.
 * parseDevice and parseDate write their results only after every check has passed, while
 * parseAdList changes the caller's map entry by entry. Conflicts between options are checked after
 * the walk, so the order of the options does not matter there.
 */
#include "platform/common/LaunchOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zv {

namespace {

std::string lower(std::string text) {
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whole-string decimal parse; no sign, no spaces, no trailing characters.
template <typename Int>
bool parseUnsigned(const std::string& text, Int& out) {
    // from_chars would take a leading minus for a signed type, so the first character must be a
    // digit: "-5" stops here.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The error code catches a number too large for Int, and the end pointer catches leftovers:
    // "12a" parses as 12 but stops one character short, so it is refused.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseDevice(const std::string& text, int& width, int& height) {
    // The split is at the first x of either case. "640x1136x2" leaves "1136x2" as the height,
    // which parseUnsigned refuses.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
    // A phone screen: anything from a tiny test surface to a large tablet.
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// Gives the same words parseAdList accepts as modes, so a new mode has to be added in both places.
const char* adFillName(AdFill fill) {
    switch (fill) {
        case AdFill::Fill: return "fill";
        case AdFill::None: return "none";
        case AdFill::Fail: return "fail";
    }
    return "fill";
}

LaunchOptions::LaunchOptions() {
    // Each network starts out filled, so --ads needs to name only those that differ.
    for (const char* network : kAdNetworks) ads[network] = AdFill::Fill;
}

AdFill LaunchOptions::adFill(const std::string& network) const {
    // Keys are looked up in lower case, the form parseAdList stores them in. A name that is not in
    // the map gets None.
    auto it = ads.find(lower(network));
    return it == ads.end() ? AdFill::None : it->second;
}

bool parseDate(const std::string& text, CalendarDate& date) {
    // The fixed length and dash positions make the substr calls below valid, and they demand
    // leading zeros: "2024-1-05" is refused. Four digits also cap the year at 9999.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int y = 0, m = 0, d = 0;
    if (!parseUnsigned(text.substr(0, 4), y) || !parseUnsigned(text.substr(5, 2), m) ||
        !parseUnsigned(text.substr(8, 2), d))
        return false;
    // The month must be checked before it is used as an index into kDays.
    if (y < 1900 || m < 1 || m > 12 || d < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // By this rule 2024 and 2000 are leap years and 1900 is not. "2023-02-29" therefore fails, as
    // last is 28.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int last = kDays[m - 1] + ((m == 2 && leap) ? 1 : 0);
    if (d > last) return false;
    date = {y, m, d};
    return true;
}

// Entries are applied as they are read: a repeated network takes its last mode, networks not named
// keep theirs, and after a bad entry the ones before it have already been written.
bool parseAdList(const std::string& text, std::map<std::string, AdFill>& ads, std::string& error) {
    if (text.empty()) {
        error = "--ads needs a list such as admob=fill,unity=none";
        return false;
    }
    size_t start = 0;
    // The end itself counts as a start, so a trailing comma is an error: "admob=fill," has 11
    // characters, the next start is 11, and the empty item there has no equals sign.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t eq = item.find('=');
        if (eq == std::string::npos) {
            error = "--ads entry \"" + item + "\" is not NETWORK=MODE";
            return false;
        }
        std::string network = lower(item.substr(0, eq));
        std::string mode = lower(item.substr(eq + 1));
        bool known = std::find_if(std::begin(LaunchOptions::kAdNetworks), std::end(LaunchOptions::kAdNetworks),
                                  [&](const char* n) { return network == n; }) !=
                     std::end(LaunchOptions::kAdNetworks);
        if (!known) {
            error = "--ads: unknown network \"" + item.substr(0, eq) +
                    "\" (known: admob, unity, applovin, startapp)";
            return false;
        }
        if (mode == "fill") ads[network] = AdFill::Fill;
        else if (mode == "none") ads[network] = AdFill::None;
        else if (mode == "fail") ads[network] = AdFill::Fail;
        else {
            error = "--ads: mode \"" + item.substr(eq + 1) + "\" of " + network +
                    " is not fill, none or fail";
            return false;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// When an option is repeated the later value replaces the earlier, except that --ads lists add up.
// --help and --version only set flags; the arguments after them are still checked.
ParsedLaunch parseLaunchOptions(const std::vector<std::string>& args) {
    ParsedLaunch parsed;
    LaunchOptions& o = parsed.options;
    auto fail = [&](std::string message) {
        parsed.ok = false;
        parsed.error = std::move(message);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, so that the unknown-argument message can quote args[i] as it was typed after the
        // value has been cut off.
        std::string arg = args[i];
        std::string inlineValue;
        bool hasInline = false;
        // Accept --name=value as well as --name value.
        if (arg.rfind("--", 0) == 0) {
            // Only the first equals sign splits, so "--ads=admob=fill" keeps "admob=fill" as its
            // value.
            auto eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInline = true;
            }
        }
        // Taking the value from the next argument moves i past it, so call this once per option. A
        // single dash is allowed, which "--script -" relies on. An inline value may be empty, as
        // in "--assets=", so options that need text check for that themselves.
        auto needValue = [&](std::string& out) -> bool {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            // The next option is no value: "--device --headless" lacks the size.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        auto noValue = [&]() { return !hasInline; };
        std::string v;

        if (arg == "--headless") {
            if (!noValue()) return fail("--headless takes no value");
            o.headless = true;
        } else if (arg == "--offline") {
            if (!noValue()) return fail("--offline takes no value");
            o.offline = true;
        } else if (arg == "--demo") {
            // "--demo" plays recipe 1; "--demo N" or "--demo=N" recipe N (a cart, 1..4).
            std::string n;
            // The next argument is taken only if it is a single digit. "--demo 7" is thus refused
            // for its range, while in "--demo 12" the 12 is left for the loop and reported as
            // unknown. "--demo=" leaves the recipe at its default.
            if (hasInline)
                n = inlineValue;
            else if (i + 1 < args.size() && args[i + 1].size() == 1 && args[i + 1][0] >= '0' && args[i + 1][0] <= '9')
                n = args[++i];
            if (!n.empty()) {
                if (n.size() != 1 || n[0] < '1' || n[0] > '4') return fail("--demo N takes a recipe from 1 to 4");
                o.demoRecipe = n[0] - '0';
            }
            o.demo = true;
        } else if (arg == "--showcase") {
            if (!noValue()) return fail("--showcase takes no value");
            o.showcase = true;
        } else if (arg == "--help" || arg == "-h") {
            if (!noValue()) return fail("--help takes no value");
            o.help = true;
        } else if (arg == "--version") {
            if (!noValue()) return fail("--version takes no value");
            o.version = true;
        } else if (arg == "--device") {
            if (!needValue(v)) return fail("--device is missing its value: a size WxH, e.g. 640x1136");
            if (!parseDevice(v, o.deviceWidth, o.deviceHeight))
                return fail("--device \"" + v + "\" is not a size WxH between 16 and 8192 pixels");
        } else if (arg == "--data-dir") {
            if (!needValue(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (arg == "--assets") {
            if (!needValue(v) || v.empty()) return fail("--assets needs a folder");
            o.assetsDir = v;
        } else if (arg == "--script") {
            if (!needValue(v) || v.empty()) return fail("--script needs a file or - for standard input");
            o.script = v;
        } else if (arg == "--date") {
            if (!needValue(v)) return fail("--date needs a date YYYY-MM-DD");
            CalendarDate date;
            if (!parseDate(v, date)) return fail("--date \"" + v + "\" is not a valid date YYYY-MM-DD");
            o.date = date;
        } else if (arg == "--seed") {
            if (!needValue(v)) return fail("--seed needs a number");
            unsigned long long seed = 0;
            if (!parseUnsigned(v, seed)) return fail("--seed \"" + v + "\" is not a non-negative whole number");
            o.seed = seed;
        } else if (arg == "--ads") {
            if (!needValue(v)) return fail("--ads needs a list such as admob=fill,unity=none");
            std::string error;
            // Parsing straight into o.ads keeps what the defaults and earlier --ads lists set. An
            // empty list is refused in there, with its own message.
            if (!parseAdList(v, o.ads, error)) return fail(error);
        } else {
            return fail("unknown argument \"" + args[i] + "\" (see --help)");
        }
    }
    if (o.demo && !o.script.empty()) return fail("--demo plays its own script: use --demo or --script, not both");
    parsed.ok = true;
    return parsed;
}

ParsedLaunch parseLaunchOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseLaunchOptions(args);
}

// The text is written by hand and reads nothing from the parser, so a new option or a changed
// default has to be entered here as well.
std::string launchUsage() {
    return "usage: zuvirazov [options]\n"
           "  --headless            no window: offscreen drawing, virtual clock\n"
           "  --device WxH          the screen in pixels (default 640x1136)\n"
           "  --data-dir DIR        the writable folder (default $XDG_DATA_HOME/zuvirazov,\n"
           "                        else ~/.local/share/zuvirazov)\n"
           "  --assets DIR          the folder of pictures, sounds and particle files\n"
           "  --script FILE|-       run an input script; - reads it from standard input\n"
           "  --date YYYY-MM-DD     the calendar date the game sees\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --ads LIST            simulated ad networks, e.g.\n"
           "                        admob=fill,unity=none,applovin=fail,startapp=fill\n"
           "  --offline             report no network\n"
           "  --demo [N]            play recipe N (1-4, default 1) automatically and save pictures of it\n"
           "  --showcase            run the engine showcase instead of the game\n"
           "  --help, --version\n"
           "Script commands: wait S, tap X Y, down/move/up X Y, drag X1 Y1 X2 Y2 S, back,\n"
           "background, foreground, store KEY TYPE VALUE, shot FILE.png, dump FILE.json|-, quit\n";
}

}  // namespace zv
