// Every file the game writes goes through a temporary made new for that write
// beside the target, never one found there: a link planted at a temporary's
// name is not followed. Temporaries a killed run left are cleared at start-up.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ServicesTestSupport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/SafeFile.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"

namespace {

namespace fs = std::filesystem;
using zvtest::TempDir;

// Links at every temporary name a write of `target` may try: the old fixed
// ".tmp" and this process's ".tmp-PID-N" for the first counters.
void plantLinks(const std::string& target, const std::string& victim) {
    fs::create_symlink(victim, target + ".tmp");
    for (int n = 0; n < 50; ++n)
        fs::create_symlink(victim, target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
}

TEST(SafeFile, ALinkPlantedAtATemporaryNameIsNotFollowed) {
    TempDir outside, data;
    const std::string victim = outside.file("precious.txt");
    zvtest::writeFile(victim, "keep me");

    // A picture (the treat pictures, the screenshots).
    const std::string picture = data.file("StikerToSave_2.png");
    plantLinks(picture, victim);
    zv::Image image(4, 4);
    EXPECT_TRUE(image.saveToFile(picture, true));
    EXPECT_EQ(zvtest::readFile(victim), "keep me");
    EXPECT_EQ(zvtest::readFile(picture).substr(1, 3), "PNG");

    // A file of the writable folder (the property-list copy).
    zv::FileUtils files;
    files.setWritablePath(data.path() + "/");
    const std::string plist = data.file("LevelInfo.plist");
    plantLinks(plist, victim);
    EXPECT_TRUE(files.writeStringToFile("<plist/>", "LevelInfo.plist"));
    EXPECT_EQ(zvtest::readFile(victim), "keep me");
    EXPECT_EQ(zvtest::readFile(plist), "<plist/>");
    EXPECT_FALSE(fs::is_symlink(plist));
}

TEST(SafeFile, StaleTemporariesOfTheGameAreClearedAtStartUp) {
    TempDir data;
    // A process that has ended: its pid names nobody now.
    pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(::getppid());  // a running writer beside us
    const char* stale[] = {"LevelInfo.plist.tmp-", "store.sqlite.tmp-", "shared/Saved_Image.png.tmp-"};
    for (const char* name : stale) zvtest::writeFile(data.file(name + dead + "-3"), "half");
    zvtest::writeFile(data.file("StikerToSave_2.png.tmp"), "half");  // an older build's name
    const std::string kept[] = {"LevelInfo.plist.tmp-" + alive + "-1", "notes.txt", "a.tmpl", "x.tmp-1-a",
                                "StikerToSave_2.png"};
    for (const std::string& name : kept) zvtest::writeFile(data.file(name), "mine");
    fs::create_directories(data.file("folder.tmp"));

    zv::LaunchOptions options;
    options.dataDir = data.path();
    std::string error;
    ASSERT_TRUE(zv::setUpServices(options, ZV_ASSET_DIR, error)) << error;
    zv::shutDownServices();

    for (const char* name : stale) EXPECT_FALSE(fs::exists(data.file(name + dead + "-3"))) << name;
    EXPECT_FALSE(fs::exists(data.file("StikerToSave_2.png.tmp")));
    for (const std::string& name : kept) EXPECT_EQ(zvtest::readFile(data.file(name)), "mine") << name;
    EXPECT_TRUE(fs::is_directory(data.file("folder.tmp")));
}

}  // namespace
