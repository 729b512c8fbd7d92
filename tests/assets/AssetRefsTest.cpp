// Every picture, sound and particle file the game asks for by name must be
// in the built asset folder: the game shows a placeholder for a missing
// picture, so without this test a typo would only be seen on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Compares the built asset folder with two sources: the manifest written beside the pictures, and
// the file names that stand as string literals in the game's C++ code. The manifest holds single
// pictures with their sizes and numbered families, which are either spelled out into names or
// matched against a format found in the code. The code is searched as text, not run, so a literal
// counts even inside a comment, and a name joined from pieces at run time is not seen as a whole.
const fs::path kAssets = ZV_ASSET_DIR;
const fs::path kSources = fs::path(ZV_SOURCE_DIR) / "game";

// Files the game writes into its writable folder itself; they are not assets.
const std::set<std::string> kWrittenByGame = {"StikerToSave_2.png", "Eting_ToSave_2.png", "Saved_Image.png"};

struct Family {
    std::string format;
    // Both ends are included, so the defaults 0 and -1 stand for a family without members.
    int from = 0, to = -1;
    std::vector<int> parts;  // two-number families: pictures per row number
};

struct Manifest {
    // Picture name to width and height in pixels.
    std::map<std::string, std::pair<int, int>> pictures;
    std::vector<Family> families;
};

// Records a failure and returns an empty manifest when the file is absent or malformed; the ASSERT
// macros cannot be used in a function that returns a value.
Manifest loadManifest() {
    Manifest m;
    std::ifstream in(kAssets / "manifest.json");
    if (!in) {
        ADD_FAILURE() << "no manifest in " << kAssets;
        return m;
    }
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        ADD_FAILURE() << "manifest.json is not JSON";
        return m;
    }
    // A missing list reads as null and gives no entries, while an entry with a missing or wrongly
    // typed field throws.
    for (auto& p : doc["pictures"]) m.pictures[p["name"]] = {p["width"], p["height"]};
    for (auto& f : doc["families"])
        m.families.push_back({f["format"], f["from"], f["to"], f.value("parts", std::vector<int>{})});
    return m;
}

// Fills in the first %d only, so a two-number format needs two calls. The format must contain a
// %d, since the position is not checked.
std::string expand(const std::string& format, int n) {
    auto at = format.find("%d");
    return format.substr(0, at) + std::to_string(n) + format.substr(at + 2);
}

// Every picture name a family stands for ("Frute_%d_%d.png" has parts per row).
std::vector<std::string> members(const Family& f) {
    std::vector<std::string> names;
    for (int n = f.from; n <= f.to; ++n) {
        if (f.parts.empty()) {
            names.push_back(expand(f.format, n));
            continue;
        }
        // The counts are stored by position, not by row number: with `from` 1, row 2 uses
        // parts[1].
        const size_t row = size_t(n - f.from);
        // The size check keeps a list shorter than the range from being read past its end. For
        // "Frute_%d_%d.png", row 1 with 2 parts gives Frute_1_1.png and Frute_1_2.png.
        for (int j = 1; row < f.parts.size() && j <= f.parts[row]; ++j) names.push_back(expand(expand(f.format, n), j));
    }
    return names;
}

struct Literal {
    std::string text;
    std::string where;
};

// String literals ending in one of the extensions, from every C++ file below game/.
std::vector<Literal> literalsInGame(const std::vector<std::string>& extensions) {
    std::vector<Literal> found;
    if (!fs::exists(kSources)) return found;
    // A backslash is taken together with the character after it, so an escaped quote does not end
    // the literal, and a literal cannot run over a line end. Group 1 is the text between the
    // quotes, with escapes left as written.
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (auto& entry : fs::recursive_directory_iterator(kSources)) {
        auto ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp")) continue;
        std::ifstream in(entry.path());
        std::stringstream buf;
        buf << in.rdbuf();
        std::string text = buf.str();
        // The iterator points into `text`, which must stay unchanged during the loop.
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            std::string s = (*it)[1];
            for (auto& e : extensions) {
                // The strict size test leaves out a literal that is nothing but the extension,
                // such as ".png".
                if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0) {
                    // Line numbers start at 1, so it is the count of line ends before the match
                    // plus one.
                    auto line = std::count(text.begin(), text.begin() + it->position(), '\n') + 1;
                    found.push_back({s, fs::relative(entry.path(), ZV_SOURCE_DIR).string() + ":" +
                                            std::to_string(line)});
                }
            }
        }
    }
    return found;
}

// A format is known when a family makes it. A two-number format such as
// "Progress_Flv_%d_%d.png" is also known when families make it with one of its
// numbers fixed ("Progress_Flv_1_%d.png", one family per mold shape).
bool familyKnown(const Manifest& m, const std::string& format) {
    for (auto& f : m.families)
        if (f.format == format) return true;
    const auto first = format.find("%d");
    // Without a first %d the second stays npos too, so such a format ends at the check below.
    const auto second = first == std::string::npos ? first : format.find("%d", first + 2);
    if (second == std::string::npos) return false;
    for (auto& f : m.families)
        for (int n = 0; n <= 20; ++n) {
            // With k = 1, "Progress_Flv_%d_%d.png" is tried as "Progress_Flv_1_%d.png" and
            // "Progress_Flv_%d_1.png". One match is enough; it does not show that every number has
            // a family.
            const std::string k = std::to_string(n);
            if (f.format == format.substr(0, first) + k + format.substr(first + 2) ||
                f.format == format.substr(0, second) + k + format.substr(second + 2))
                return true;
        }
    return false;
}

}  // namespace

TEST(AssetManifest, EveryListedPictureExistsWithItsSize) {
    Manifest m = loadManifest();
    // An empty manifest would let the loop below pass without checking anything.
    ASSERT_FALSE(m.pictures.empty());
    for (auto& [name, size] : m.pictures) {
        std::ifstream in(kAssets / name, std::ios::binary);
        ASSERT_TRUE(in) << name << " is listed but not built";
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        // A PNG's first chunk must be IHDR, with its type in bytes 12 to 15. The buffer starts as
        // zeros, so a file too short to reach them fails here.
        ASSERT_EQ(std::string(reinterpret_cast<char*>(head) + 12, 4), "IHDR") << name << " is not a PNG";
        // Width and height are stored high byte first: bytes 0, 0, 2, 128 give 2 * 256 + 128 =
        // 640.
        int w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
        int h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
        EXPECT_EQ(w, size.first) << name;
        EXPECT_EQ(h, size.second) << name;
    }
}

TEST(AssetManifest, EveryFamilyMemberIsListed) {
    Manifest m = loadManifest();
    ASSERT_FALSE(m.families.empty());
    for (auto& f : m.families) {
        // A reversed range has no members, so the loop below would pass without looking at a
        // single name.
        ASSERT_LE(f.from, f.to) << f.format;
        if (!f.parts.empty()) {
            // One count for each number from `from` to `to`, both included: 1 to 4 needs four.
            EXPECT_EQ(f.parts.size(), size_t(f.to - f.from + 1)) << f.format;
        }
        for (const std::string& name : members(f)) EXPECT_TRUE(m.pictures.count(name)) << name << " of " << f.format;
    }
}

TEST(AssetReferences, EveryPictureNamedInTheGameIsBuilt) {
    Manifest m = loadManifest();
    for (auto& lit : literalsInGame({".png"})) {
        if (kWrittenByGame.count(lit.text)) continue;
        // A name without % is a finished file name and is looked up as it stands, in the manifest
        // and on disk; one with % can only be matched to a family.
        if (lit.text.find('%') == std::string::npos) {
            EXPECT_TRUE(m.pictures.count(lit.text)) << lit.where << ": \"" << lit.text << "\" is not in the manifest";
            EXPECT_TRUE(fs::exists(kAssets / lit.text)) << lit.where << ": \"" << lit.text << "\" is not built";
            continue;
        }
        EXPECT_TRUE(familyKnown(m, lit.text)) << lit.where << ": picture family \"" << lit.text << "\" is not in the manifest";
    }
}

TEST(AssetReferences, EverySoundAndParticleFileNamedInTheGameIsCopied) {
    for (auto& lit : literalsInGame({".mp3", ".plist"})) {
        if (lit.text.find('%') != std::string::npos) continue;  // a format; its members are checked by their scene
        EXPECT_TRUE(fs::exists(kAssets / lit.text)) << lit.where << ": \"" << lit.text << "\" is not in " << kAssets;
    }
}

TEST(AssetReferences, SoundsParticlesAndLevelTableAreCopied) {
    const fs::path src = fs::path(ZV_SOURCE_DIR) / "assets";
    // Just the file name is kept, because sounds and particles are looked for directly in the
    // asset folder, without their subfolders.
    std::vector<fs::path> expected;
    for (auto dir : {"sounds", "particles"})
        if (fs::exists(src / dir))
            for (auto& e : fs::directory_iterator(src / dir)) expected.push_back(e.path().filename());
    if (fs::exists(src / "LevelInfo.plist")) expected.push_back("LevelInfo.plist");
    for (auto& name : expected) {
        auto ext = name.extension();
        // Other kinds of file may lie in these folders without having to be copied.
        if (ext != ".mp3" && ext != ".plist") continue;
        EXPECT_TRUE(fs::exists(kAssets / name)) << name << " was not copied";
    }
}
