// From outside, with the game binary: each recipe played to its eating scene
// (the demo of each cart) adds one treat of that recipe to the gallery, newest
// first, kept across starts; `open Gallery` shows them and the dump says so.

#include <nlohmann/json.hpp>

#include "hosts/BinaryFixture.h"

using namespace zvtest;
using nlohmann::json;

namespace {

json dumpAfter(const std::string& dataDir, const std::string& script) {
    RunResult r = run({gameBinary(), "--headless", "--data-dir", dataDir, "--script", "-"}, script + "dump -\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto start = r.out.find('{');
    return start == std::string::npos ? json() : json::parse(r.out.substr(start), nullptr, false);
}

}  // namespace

TEST(GalleryBinary, EachRecipePlayedAddsOneTreatOfThatRecipeNewestFirst) {
    TempDir dir("gallery_recipes");
    const std::string data = dir / "data";
    // Cart n plays Which_Level n, but cart 3 is the watermelon (level 4) and cart 4 the layered mold (level 3).
    const int levelOfCart[] = {0, 1, 2, 4, 3};
    for (int cart = 1; cart <= 4; ++cart) {
        RunResult r = run({gameBinary(), "--headless", "--demo", std::to_string(cart), "--data-dir", data});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const json state = dumpAfter(data, "wait 1\n");
        ASSERT_TRUE(state.contains("gallery")) << "cart " << cart;
        EXPECT_EQ(state["gallery"]["count"], cart);
        EXPECT_EQ(state["gallery"]["newest"]["recipe"], levelOfCart[cart]);
    }
    const json state = dumpAfter(data, "wait 6\nopen Gallery\nwait 1\n");
    EXPECT_EQ(state["scene"], "Gallery");
    const json& entries = state["gallery"]["entries"];
    ASSERT_EQ(entries.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(entries[i]["recipe"], levelOfCart[4 - i]) << "newest first";
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(findNode(state["nodes"], "name", "treat " + std::to_string(entries[i]["id"].get<int>())), nullptr);
}

TEST(GalleryBinary, OpenGalleryTakesNoUnknownName) {
    TempDir dir("gallery_open");
    RunResult r = run({gameBinary(), "--headless", "--data-dir", dir / "data", "--script", "-"}, "open Galery\n");
    EXPECT_EQ(r.exitCode, 2);
}
