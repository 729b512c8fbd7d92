/*
 * Runs the file helper on real temporary folders. Names are looked up through an ordered list of
 * asset folders, while writes go to one writable folder and are logged with the time they were
 * made. The same confinement rule is tried from both sides: names that lead out of those folders
 * are refused for reading and writing, and names that stay inside work. The last two tests change
 * process-wide environment variables, so they put the old values back before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesTestSupport.h"
#include "engine/services/FileUtils.h"

using zv::FileUtils;
using zvtest::TempDir;

namespace {

// The same name holds different text in the two asset folders, so the text read back tells which
// folder answered. The sound exists only in the second folder and shows that a miss in the first
// moves the search on.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::writeFile(assetsA.file("both.png"), "A");
        zvtest::writeFile(assetsB.file("both.png"), "B");
        zvtest::writeFile(assetsB.file("sounds/only_b.mp3"), "b-sound");
        files.setSearchPaths({assetsA.path(), assetsB.path()});
        // A subfolder that does not exist yet. Its creation can be observed, and the temporary
        // folder around it can hold files that lie just outside the writable one.
        files.setWritablePath(data.path() + "/data");
    }
    // Declared before the helper, so the folders are destroyed after the object that points at
    // them.
    TempDir assetsA, assetsB, data;
    FileUtils files;
};

TEST_F(Files, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(files.getStringFromFile("both.png"), "A");
    EXPECT_EQ(files.fullPathForFilename("sounds/only_b.mp3"), assetsB.path() + "/sounds/only_b.mp3");
    EXPECT_EQ(files.fullPathForFilename("absent.png"), "");
    files.addSearchPath(assetsB.path(), true);  // already present: not added twice
    EXPECT_EQ(files.getSearchPaths().size(), 2u);
    // This name was already resolved to the first folder above, so a result remembered across the
    // change of order would show here.
    files.setSearchPaths({assetsB.path(), assetsA.path()});
    EXPECT_EQ(files.getStringFromFile("both.png"), "B");
    EXPECT_EQ(files.getDataFromFile("both.png"), std::vector<uint8_t>{'B'});
}

TEST_F(Files, WritableFolderIsCreatedOnDemandAndEndsInASlash) {
    // Has to run before getWritablePath(), since that call makes the folder; setting the path
    // alone does not.
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/data"));
    EXPECT_EQ(files.getWritablePath(), data.path() + "/data/");
    EXPECT_TRUE(std::filesystem::is_directory(data.path() + "/data"));
}

TEST_F(Files, WrittenFilesAreReadBackAndRecordedWithTheirTime) {
    double now = 1.5;
    // The clock reads the local variable by reference, so assigning to it moves time on without
    // any waiting.
    files.setTimeSource([&] { return now; });
    ASSERT_TRUE(files.writeStringToFile("png bytes", "StikerToSave_2.png"));
    now = 4.25;
    // The game also formats names with the writable folder in front.
    ASSERT_TRUE(files.writeDataToFile({1, 2, 3}, files.getWritablePath() + "Eting_ToSave_2.png"));
    // Adds a record without writing anything. The folder prefix is stripped from the recorded
    // name, just as it is for a written file.
    files.recordWrittenFile(files.getWritablePath() + "Saved_Image.png");
    EXPECT_TRUE(files.isFileExist("StikerToSave_2.png"));
    EXPECT_EQ(files.getStringFromFile("StikerToSave_2.png"), "png bytes");
    // Two real writes and one bare record, kept in call order. The times compare exactly because
    // 1.5 and 4.25 have exact binary values.
    ASSERT_EQ(files.getWrittenFiles().size(), 3u);
    EXPECT_EQ(files.getWrittenFiles()[0].name, "StikerToSave_2.png");
    EXPECT_EQ(files.getWrittenFiles()[0].t, 1.5);
    EXPECT_EQ(files.getWrittenFiles()[1].name, "Eting_ToSave_2.png");
    EXPECT_EQ(files.getWrittenFiles()[1].t, 4.25);
    EXPECT_EQ(files.getWrittenFiles()[2].name, "Saved_Image.png");
}

TEST_F(Files, NamesNeverEscapeTheirFolders) {
    zvtest::writeFile(data.file("secret.txt"), "secret");  // beside, not inside, the writable folder
    // The second name goes down one folder and up two, so it ends outside. The fourth begins with
    // the writable folder's own text but resolves beside it, so comparing the start of the
    // unresolved string would not be enough.
    const std::string refusedWrites[] = {
        "../escape.png",
        "shots/../../escape.png",
        "/etc/zv-should-not-exist",
        data.path() + "/data/../escape.png",
        data.path() + "/database.png",  // a sibling whose name starts like the folder
    };
    zvtest::LogCapture log;
    for (const std::string& name : refusedWrites) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.writablePathFor(name), "");
        EXPECT_FALSE(files.writeStringToFile("x", name));
    }
    // The relative names and the one climbing out of the data folder all resolve to this one file,
    // so a single check covers them.
    EXPECT_FALSE(std::filesystem::exists(data.file("escape.png")));
    EXPECT_FALSE(std::filesystem::exists("/etc/zv-should-not-exist"));
    EXPECT_TRUE(files.getWrittenFiles().empty());
    EXPECT_TRUE(log.contains("refused"));

    // The secret file really exists, so these refusals cannot be mistaken for a plain missing
    // file.
    const std::string refusedReads[] = {"../secret.txt", "../../" + data.file("secret.txt"), data.file("secret.txt"),
                                        "/etc/passwd"};
    for (const std::string& name : refusedReads) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.isFileExist(name));
        EXPECT_EQ(files.getStringFromFile(name), "");
    }
    // Inside the folders, subfolders and absolute paths are fine.
    EXPECT_TRUE(files.writeStringToFile("ok", "shared/Saved_Image.png"));
    EXPECT_EQ(files.getStringFromFile(files.getWritablePath() + "shared/Saved_Image.png"), "ok");
    EXPECT_EQ(files.getStringFromFile(assetsB.path() + "/sounds/only_b.mp3"), "b-sound");
    EXPECT_EQ(files.getStringFromFile("./both.png"), "A");
}

TEST_F(Files, WritesAreAtomicAndLeaveNoTemporaries) {
    ASSERT_TRUE(files.writeStringToFile("old", "LevelInfo.plist"));
    // The second write is 1048576 bytes long. Reading back exactly that size shows that the old
    // text was replaced, not added to.
    ASSERT_TRUE(files.writeStringToFile(std::string(1 << 20, 'n'), "LevelInfo.plist"));
    EXPECT_EQ(files.getStringFromFile("LevelInfo.plist").size(), 1u << 20);
    // A target that cannot be replaced (a folder stands there) fails and keeps it.
    std::filesystem::create_directories(files.getWritablePath() + "taken/inner");
    zvtest::LogCapture log;
    EXPECT_FALSE(files.writeStringToFile("new", "taken"));
    EXPECT_TRUE(std::filesystem::is_directory(files.getWritablePath() + "taken/inner"));
    // Counts direct children only: the plist and the folder that stood in the way make 2. A
    // temporary left by the failed write would be a third.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(files.getWritablePath())) {
        ++entries;
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
    EXPECT_EQ(entries, 2);
    // Both writes of the same name are recorded, since the list holds writes and not distinct
    // files; the failed one adds nothing.
    EXPECT_EQ(files.getWrittenFiles().size(), 2u);
}

TEST_F(Files, MissingAssetsAreListedOnce) {
    files.recordMissingAsset("a.png");
    files.recordMissingAsset("b.mp3");
    files.recordMissingAsset("a.png");
    EXPECT_EQ(files.getMissingAssets(), (std::vector<std::string>{"a.png", "b.mp3"}));
}

// Uses no fixture, because the fixture sets a writable folder and would hide the default one.
TEST(FilesDefault, WritableFolderFollowsXdgDataHome) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv(), which may invalidate the text getenv() returned. Afterwards the old
    // pointer only tells whether the variable was set, as unset and empty are different states to
    // restore.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // The app folder name is shared by all instances, so it is kept here and put back below for
    // later tests.
    const std::string app = FileUtils::appFolderName();
    FileUtils::setAppFolderName("some_app");
    FileUtils files;
    EXPECT_EQ(files.getWritablePath(), dir.path() + "/some_app/");
    FileUtils::setAppFolderName("../escape");  // not a folder name: ignored
    EXPECT_EQ(FileUtils::appFolderName(), "some_app");
    FileUtils::setAppFolderName(app);
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace

// What a log, a dump or a host record shows of a path: never the home folder.
TEST_F(Files, PathsPassedOnNameNoHomeFolder) {
    const char* oldHome = std::getenv("HOME");
    const std::string saved = oldHome ? oldHome : "";
    setenv("HOME", "/home/parent", 1);
    struct Case {
        std::string path, shown;
    };
    // The third path starts with the same letters as the home folder but is another folder, so a
    // match has to end at a slash or at the end of the path.
    const Case cases[] = {{"/home/parent/.local/share/zuvirazov/x.png", "~/.local/share/zuvirazov/x.png"},
                          {"/home/parent", "~"},
                          {"/home/parentless/x.png", "/home/parentless/x.png"},
                          {"/tmp/x.png", "/tmp/x.png"},
                          {"x.png", "x.png"}};
    for (const Case& c : cases) EXPECT_EQ(zv::FileUtils::shownPath(c.path), c.shown) << c.path;
    const std::string writable = files.getWritablePath();
    // The writable folder gets its own mark; a path outside it falls back to the home folder's
    // short form.
    EXPECT_EQ(files.sharedPath(writable + "shared/Saved_Image.png"), "<data>/shared/Saved_Image.png");
    EXPECT_EQ(files.sharedPath("/home/parent/Pictures/x.png"), "~/Pictures/x.png");
    if (oldHome)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}
