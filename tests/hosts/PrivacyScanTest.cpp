// Nothing that identifies the child, the parent or the device leaves the game:
// a whole demo run, played with its writable folder in the default place
// inside a home folder, is scanned (what it printed, every file it wrote, its
// state dump and host record) for the configured secrets and identifiers: the
// AppLovin SDK key, the StartApp app id, the home folder's path, the machine's
// id and host name. A scripted run through an interstitial and a rewarded
// video shows the child-directed flags on every ad request in the record.

#include <unistd.h>

#include <filesystem>
#include <set>

#include "BinaryFixture.h"
#include "game/host/HostSettings.h"

using json = nlohmann::json;
using namespace zvtest;

namespace {

struct Secret {
    std::string what;
    std::string text;
};

std::vector<Secret> secretsFor(const std::string& home) {
    std::vector<Secret> out = {{"the AppLovin SDK key", host_settings::kAppLovinSdkKey},
                               {"the StartApp app id", host_settings::kStartAppId},
                               {"the home folder's path", home}};
    std::string machineId = readFile("/etc/machine-id");
    while (!machineId.empty() && (machineId.back() == '\n' || machineId.back() == ' ')) machineId.pop_back();
    if (machineId.size() >= 16) out.push_back({"the machine id", machineId});
    char host[256] = {};
    // A short or common host name would be found in ordinary words.
    if (gethostname(host, sizeof host - 1) == 0 && std::string(host).size() >= 8 && std::string(host) != "localhost")
        out.push_back({"the host name", host});
    return out;
}

void expectNoSecret(const std::string& where, const std::string& text, const std::vector<Secret>& secrets) {
    for (const Secret& s : secrets)
        EXPECT_EQ(text.find(s.text), std::string::npos) << where << " holds " << s.what;
}

bool isAdRequest(const std::string& call) {
    static const std::set<std::string> requests = {
        "showApplovinFullAd", "showStartAppFullAd", "showApplovinRewardAd", "showStartAppRewardAd",
        "appLovinBannerLoad", "startAppBannerLoad", "admob.show",        "unity.show"};
    return requests.count(call) != 0;
}

const std::vector<std::string> kFlags = {"childDirected=true", "maxAdContentRating=G", "noAdvertisingId=true"};

// The flags of a request record are its last three arguments.
bool carriesTheFlags(const json& record) {
    const json& args = record["args"];
    if (!args.is_array() || args.size() < kFlags.size()) return false;
    for (size_t i = 0; i < kFlags.size(); ++i)
        if (args[args.size() - kFlags.size() + i] != kFlags[i]) return false;
    return true;
}

// The first node with this picture that shows inside the screen's width.
const json* shownPicture(const json& node, const std::string& picture, double width) {
    if (node.value("picture", "") == picture && node.value("shown", false) && node["box"][0].get<double>() >= 0 &&
        node["box"][0].get<double>() + node["box"][2].get<double>() <= width)
        return &node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const json* found = shownPicture(child, picture, width)) return found;
    return nullptr;
}

}  // namespace

TEST(PrivacyScan, AWholeDemoRunLeavesNoSecretOrIdentifierInWhatItPrintsWritesDumpsOrRecords) {
    TempDir dir("privacy");
    const std::string home = (dir.path() / "home-of-a-parent").string();
    std::filesystem::create_directories(home);
    // No --data-dir: the writable folder is the default one inside the home folder.
    RunResult r = run({gameBinary(), "--headless", "--seed", "7", "--date", "2024-03-05", "--demo", "1"}, "",
                      {"HOME=" + home, "XDG_DATA_HOME="}, 240000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Secret> secrets = secretsFor(home);
    expectNoSecret("standard output", r.out, secrets);
    expectNoSecret("the log", r.err, secrets);
    EXPECT_NE(r.out.find("~/.local/share/zuvirazov/demo"), std::string::npos) << r.out;

    const std::filesystem::path data = std::filesystem::path(home) / ".local/share/zuvirazov";
    const std::filesystem::path dumpFile = data / "demo/state.json";
    ASSERT_TRUE(std::filesystem::exists(dumpFile)) << "the demo leaves its state dump beside its pictures";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        expectNoSecret(entry.path().lexically_relative(data).string(), readFile(entry.path().string()), secrets);
    }
    EXPECT_GT(files, 20);

    const json state = json::parse(readFile(dumpFile.string()));
    ASSERT_TRUE(state["host"].is_array());
    EXPECT_FALSE(state["host"].empty());
    expectNoSecret("the host record", state["host"].dump(), secrets);
    for (const json& record : state["host"]) {
        if (isAdRequest(record["call"])) {
            EXPECT_TRUE(carriesTheFlags(record)) << record;
        }
    }
}

// Host networks (AppLovin, StartApp) or the plug-in ones (AdMob, Unity) serve:
// the interstitial of the loading screen and the rewarded video of a locked
// flavour bottle both carry the flags in the record.
class ChildDirectedFromOutside : public ::testing::TestWithParam<const char*> {};

TEST_P(ChildDirectedFromOutside, EveryInterstitialAndRewardedRequestCarriesTheFlags) {
    TempDir dir("childads");
    Child game;
    ASSERT_TRUE(game.start(gameArgs(dir / "data", {"--ads", GetParam(), "--script", "-"})));
    std::string line;
    auto look = [&]() {
        EXPECT_TRUE(game.write("dump -\n"));
        EXPECT_TRUE(game.readLine(line, 30000)) << game.errSoFar();
        return json::parse(line);
    };
    // Play on the main menu: the loading screen asks for an interstitial at 2.7 s.
    ASSERT_TRUE(game.write("wait 8\ntap 317 252\nwait 5\nwait 4\nopen Candy_View_1 Which_Level=1\nwait 3\n"));
    json state = look();
    const json* badge = shownPicture(state["nodes"], "video_Btn.png", 640);
    ASSERT_NE(badge, nullptr) << "the first launch locks the even bottles";
    ASSERT_TRUE(game.write(tapLine(*badge) + "wait 1\n"));
    state = look();
    const json* watch = shownPicture(state["nodes"], "Watch_Now_Btn.png", 640);
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(game.write(tapLine(*watch) + "wait 6\n"));
    state = look();
    ASSERT_TRUE(game.write("quit\n"));
    RunResult end = game.finish(30000);
    EXPECT_EQ(end.exitCode, 0) << end.err;

    int interstitials = 0, rewarded = 0;
    for (const json& record : state["host"]) {
        const std::string call = record["call"];
        if (!isAdRequest(call)) continue;
        EXPECT_TRUE(carriesTheFlags(record)) << record;
        const std::string args = record["args"].dump();
        if (call.find("FullAd") != std::string::npos || args.find("\"gameover\"") != std::string::npos ||
            args.find("\"video\"") != std::string::npos)
            ++interstitials;
        if (call.find("RewardAd") != std::string::npos || args.find("\"rewarded\"") != std::string::npos ||
            args.find("\"rewardedVideo\"") != std::string::npos)
            ++rewarded;
    }
    EXPECT_GE(interstitials, 1) << state["host"];
    EXPECT_GE(rewarded, 1) << state["host"];
}

INSTANTIATE_TEST_SUITE_P(Networks, ChildDirectedFromOutside,
                         ::testing::Values("admob=none,unity=none,applovin=fill,startapp=fill",
                                           "admob=fill,unity=fill,applovin=none,startapp=none"));
