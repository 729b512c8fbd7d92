// The art tool turns a broken family, table or template into one clear line
// and a failed build step, never a Python trace or a half-written picture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Starts the Python art tool as a child process and judges it by what a build step would see: its
// exit status, the text on its two output streams and the files it leaves on disk. The fixture
// prepares a temporary folder with a small valid template, table and family, so a test overwrites
// just the file it wants to vary and then runs the tool. Both streams are captured in files inside
// that folder, so it must exist before a run.
extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal; a real exit status is
    // 0 to 255, so the two cannot be confused.
    int status = -1;
    std::string err;
    std::string out;
};

// Runs the tool without a shell, so no argument is ever interpreted.
ToolRun artgen(const std::vector<std::string>& args, const fs::path& dir) {
    std::vector<std::string> argv = {"python3", std::string(ZV_SOURCE_DIR) + "/tools/art/artgen.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers lead into the strings of argv, so argv must not change or go away before the
    // spawn.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    fs::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // O_TRUNC matters because one test may run the tool several times in the same folder. With
    // files instead of pipes the child cannot block on a full pipe while the parent waits for it.
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ToolRun r;
    // The result is an error number, not -1 with errno; on failure there is no child to wait for
    // and the status keeps its -1.
    if (posix_spawnp(&pid, "python3", &fa, nullptr, cargv.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    // A file that cannot be opened reads as an empty string.
    auto slurp = [](const fs::path& p) { std::ifstream in(p); std::stringstream s; s << in.rdbuf(); return s.str(); };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // tool starts.
    std::ofstream(p) << text;
}

class ArtTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("zv-artgen-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first also lets a test call SetUp() again to get back to the valid input.
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        write(dir / "t.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="12"><rect width="10" height="12" fill="${colour}"/></svg>)");
        write(dir / "table.json", R"({"colours": ["colour"], "rows": [{"number": 1, "colour": "#FF0000"}, {"number": 2, "colour": "#00FF00"}]})");
        write(dir / "fam.json", R"({"format": "Thing_%d.png", "template": "t.svg", "table": "table.json"})");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The family names its template and table without a folder, and the child inherits the test's
    // working directory, so the tests count on the tool looking beside the family file.
    ToolRun family() { return artgen({"family", (dir / "fam.json").string(), (dir / "svg").string(), (dir / "out").string()}, dir); }
    fs::path dir;
};

}  // namespace

TEST_F(ArtTool, ExpandsAFamilyIntoOnePicturePerRow) {
    ToolRun r = family();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "out" / "Thing_1.png"));
    EXPECT_TRUE(fs::exists(dir / "out" / "Thing_2.png"));
    ToolRun names = artgen({"outputs", (dir / "fam.json").string()}, dir);
    // The whole output is compared: one name per line in row order, a newline after the last, and
    // nothing else.
    EXPECT_EQ(names.out, "Thing_1.png\nThing_2.png\n");
}

TEST_F(ArtTool, AListColumnMakesOnePicturePerElement) {
    // Slices of a fruit: row number and element number, the element's columns
    // and the row's, and a parameter built from them.
    write(dir / "t.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${h}"><rect width="${w}" height="${h}" fill="${colour}"/></svg>)");
    // Row 1 has two parts and row 2 has one, which makes Thing_1_1, Thing_1_2 and Thing_2_1.
    write(dir / "table.json", R"({"colours": ["colour"], "rows": [
        {"number": 1, "colour": "#FF0000", "h": 5, "parts": [{"w": 3}, {"w": 4}]},
        {"number": 2, "colour": "#00FF00", "h": 6, "parts": [{"w": 7}]}]})");
    write(dir / "fam.json", R"({"format": "Thing_%d_%d.png", "template": "t.svg", "table": "table.json",
        "each": "parts", "params": {"W": "${w}"}})");
    ToolRun r = family();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(artgen({"outputs", (dir / "fam.json").string()}, dir).out, "Thing_1_1.png\nThing_1_2.png\nThing_2_1.png\n");
    std::ifstream png(dir / "out" / "Thing_1_2.png", std::ios::binary);
    // A PNG starts with 8 signature bytes, then the chunk's length and type, then width in bytes
    // 16 to 19 and height in 20 to 23, high byte first. For sizes below 256 the last byte of each
    // is the whole number.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(head[19], 4);  // width from the element
    EXPECT_EQ(head[23], 5);  // height from the row

    // With no single pictures listed, the manifest has just the family to describe.
    write(dir / "pictures.txt", "");
    r = artgen({"manifest", (dir / "m.json").string(), (dir / "out").string(), (dir / "pictures.txt").string(),
                (dir / "fam.json").string()}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream m(dir / "m.json");
    auto doc = nlohmann::json::parse(m, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    // One count per row, in row order: two pictures for row 1, one for row 2.
    EXPECT_EQ(doc["families"][0]["parts"], nlohmann::json::array({2, 1}));

    // A row without its list is one clear line.
    write(dir / "table.json", R"({"rows": [{"number": 1, "colour": "#FF0000", "h": 5}]})");
    // The pictures of the first run are still in the output folder, so here the status and the
    // message are the evidence, not the files.
    r = family();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'parts' must be a non-empty list"), std::string::npos) << r.err;
}

TEST_F(ArtTool, TableTextIsEscapedInTheDrawing) {
    write(dir / "t.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="12"><title>${name}</title><rect width="10" height="12" fill="${colour}"/></svg>)");
    // An unescaped & or < from this name would leave the SVG malformed. The backslashes belong to
    // the JSON, since the raw string passes them on unchanged.
    write(dir / "table.json", R"({"colours": ["colour"], "rows": [{"number": 1, "name": "salt & <pepper> \"hot\"", "colour": "#FF0000"}]})");
    ToolRun r = family();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "out" / "Thing_1.png"));
}

TEST_F(ArtTool, BrokenInputGivesOneClearLine) {
    // Each case replaces one file of the valid set; `says` is a piece of text the error message
    // must contain.
    struct Case { const char* what; const char* file; const char* text; const char* says; };
    const Case cases[] = {
        {"malformed family", "fam.json", R"({"format": "Thing_%d.png", )", "malformed JSON"},
        {"no template named", "fam.json", R"({"format": "Thing_%d.png", "table": "table.json"})", "'template'"},
        {"format without %d", "fam.json", R"({"format": "Thing.png", "template": "t.svg", "table": "table.json"})", "one %d"},
        {"format with a path", "fam.json", R"({"format": "../Thing_%d.png", "template": "t.svg", "table": "table.json"})", "one %d"},
        {"missing table", "fam.json", R"({"format": "Thing_%d.png", "template": "t.svg", "table": "nope.json"})", "cannot read"},
        {"bad colour", "table.json", R"({"colours": ["colour"], "rows": [{"number": 1, "colour": "red"}]})", "#RRGGBB"},
        {"gap in numbers", "table.json", R"({"colours": ["colour"], "rows": [{"number": 1, "colour": "#FF0000"}, {"number": 3, "colour": "#FF0000"}]})", "without gaps"},
        {"same picture twice", "table.json", R"({"colours": ["colour"], "rows": [{"number": 1, "colour": "#FF0000"}, {"number": 1, "colour": "#FF0000"}]})", "twice"},
        {"value the table lacks", "t.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" fill="${nothing}"/>)", "${nothing}"},
        {"not an SVG", "t.svg", "this is not a picture", "not a drawable SVG"},
        {"empty table", "table.json", R"({"rows": []})", "non-empty list"},
    };
    for (const Case& c : cases) {
        // Starts every case from valid input again, so the fault of the case before cannot cause
        // or hide this one's message.
        SetUp();
        write(dir / c.file, c.text);
        ToolRun r = family();
        EXPECT_EQ(r.status, 1) << c.what;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the tool's name.
        EXPECT_EQ(r.err.rfind("artgen: ", 0), 0u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find("Traceback"), std::string::npos) << c.what;
        // In the gap case row 1 is valid by itself and only the jump from 1 to 3 is wrong, so the
        // table has to be checked as a whole before the first picture is written.
        EXPECT_FALSE(fs::exists(dir / "out" / "Thing_1.png")) << c.what << " left a picture behind";
        EXPECT_FALSE(fs::exists(dir / "out" / "Thing_1.png.part")) << c.what << " left a partial picture";
    }
}

TEST_F(ArtTool, ManifestRefusesAMissingPicture) {
    write(dir / "pictures.txt", "Nowhere.png\n");
    ToolRun r = artgen({"manifest", (dir / "m.json").string(), (dir / "out").string(), (dir / "pictures.txt").string(),
                    (dir / "fam.json").string()}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Nowhere.png"), std::string::npos) << r.err;
    // A refused manifest must not leave a file that a later step could take for a finished one.
    EXPECT_FALSE(fs::exists(dir / "m.json"));
}

TEST_F(ArtTool, UnknownCommandPrintsUsage) {
    ToolRun r = artgen({"paint"}, dir);
    // Status 2 sets a wrong call apart from the 1 that refused input gives.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("artgen.py family"), std::string::npos);
}
