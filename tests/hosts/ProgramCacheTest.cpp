// The renderer's linked programs kept between runs: a second run loads them
// and draws the very same pictures; a kept program that is damaged, stale or
// refused by the driver is compiled again and written anew, and a folder that
// cannot be written only costs the time of compiling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "BinaryFixture.h"

using namespace zvtest;
namespace fs = std::filesystem;

namespace {

struct Made {
    int loaded = -1, compiled = -1;
};

// Plays a scene with masks, tints and plain pictures and shoots it.
Made playAndShoot(const TempDir& dir, const std::string& shot) {
    writeFile(dir / "play.txt", "open Drow_View\nwait 1\nshot " + shot + "\n");
    RunResult r = run({gameBinary(), "--headless", "--data-dir", dir / "data", "--script", dir / "play.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::smatch m;
    Made made;
    if (std::regex_search(r.err, m, std::regex("programs loaded (\\d+), compiled (\\d+)"))) {
        made.loaded = std::stoi(m[1]);
        made.compiled = std::stoi(m[2]);
    }
    return made;
}

std::vector<fs::path> keptPrograms(const TempDir& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / "data/programs")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

uint64_t fnv(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

struct Damage {
    const char* what;
    void (*apply)(std::string& file);
};

const Damage kDamages[] = {
    {"emptied", [](std::string& f) { f.clear(); }},
    {"cut short", [](std::string& f) { f.resize(f.size() / 2); }},
    {"a byte of the binary flipped", [](std::string& f) { f[f.size() - 7] ^= 0x5a; }},
    {"another magic", [](std::string& f) { f[0] = 'X'; }},
    // Whole and checked, but nothing the driver can take: the driver says no.
    {"a binary the driver refuses", [](std::string& f) {
         for (size_t i = 32; i < f.size(); ++i) f[i] = char(i * 37);
         const uint64_t sum = fnv(f.substr(32));
         std::memcpy(&f[24], &sum, sizeof sum);
     }},
};

}  // namespace

TEST(ProgramCache, ASecondRunLoadsItsProgramsAndDrawsTheSamePicture) {
    TempDir dir("programs");
    const Made first = playAndShoot(dir, dir / "first.png");
    EXPECT_EQ(first.loaded, 0);
    EXPECT_EQ(first.compiled, 3);
    ASSERT_EQ(keptPrograms(dir).size(), 3u);
    const Made second = playAndShoot(dir, dir / "second.png");
    EXPECT_EQ(second.loaded, 3);
    EXPECT_EQ(second.compiled, 0);
    EXPECT_EQ(readFile(dir / "first.png"), readFile(dir / "second.png"));
}

TEST(ProgramCache, ADamagedOrRefusedProgramIsCompiledAndWrittenAgain) {
    TempDir dir("programs-damaged");
    playAndShoot(dir, dir / "reference.png");
    const std::string reference = readFile(dir / "reference.png");
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        const fs::path victim = keptPrograms(dir).front();
        std::string bytes = readFile(victim.string());
        d.apply(bytes);
        writeFile(victim.string(), bytes);
        const Made made = playAndShoot(dir, dir / "again.png");
        EXPECT_EQ(made.loaded, 2);
        EXPECT_EQ(made.compiled, 1);
        EXPECT_EQ(readFile(dir / "again.png"), reference);
        EXPECT_EQ(playAndShoot(dir, dir / "again.png").loaded, 3) << "not written anew";
    }
}

TEST(ProgramCache, AFolderThatCannotBeWrittenOnlyCostsTheCompiling) {
    TempDir dir("programs-blocked");
    fs::create_directories(dir / "data");
    writeFile(dir / "data/programs", "a file where the folder would go");
    for (int run = 0; run < 2; ++run) {
        const Made made = playAndShoot(dir, dir / "shot.png");
        EXPECT_EQ(made.loaded, 0);
        EXPECT_EQ(made.compiled, 3);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "data/programs"));
}
