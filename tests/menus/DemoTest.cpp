// The game binary's --demo walks the first screens and the first recipe's pour,
// and leaves one picture of each in <data-dir>/demo, saying where they went.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/services/Image.h"
#include "hosts/BinaryFixture.h"

using namespace zvtest;

TEST(MenusDemo, SavesAPictureOfEachScreenAndSaysWhere) {
    TempDir dir("menus_demo");
    RunResult r = run({gameBinary(), "--headless", "--demo", "--data-dir", dir / "data"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string folder = dir / "data/demo";
    EXPECT_NE(r.out.find(folder), std::string::npos) << r.out;

    std::set<std::string> corners;
    for (const char* name : {"01-splash.png", "02-main-menu.png", "03-loading.png", "04-level-select.png"}) {
        zv::Image image;
        ASSERT_TRUE(image.initWithImageFile(folder + "/" + name)) << name;
        EXPECT_EQ(image.getWidth(), 640) << name;
        EXPECT_EQ(image.getHeight(), 1136) << name;
        // Each picture shows another screen: the middle of the screen differs.
        const uint8_t* p = image.pixel(320, 700);
        corners.insert(std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]));
    }
    EXPECT_GE(corners.size(), 3u) << "the pictures look alike";

    // Then into cart 1: the bottles, the pour, the poured mold and the next scene.
    zv::Image before, after;
    for (const char* name : {"05-flavours.png", "06-pouring.png", "07-poured.png"}) {
        zv::Image image;
        EXPECT_TRUE(image.initWithImageFile(folder + "/" + name)) << name;
    }
    ASSERT_TRUE(before.initWithImageFile(folder + "/05-flavours.png"));
    ASSERT_TRUE(after.initWithImageFile(folder + "/07-poured.png"));
    // The mold stands empty before the pour and full of flavour 1 after it.
    const uint8_t* empty = before.pixel(320, 700);
    const uint8_t* full = after.pixel(320, 700);
    EXPECT_GT(int(empty[1]) - int(full[1]), 60) << "the mold did not fill";
}

// "--demo N" plays the recipe of cart N: after the menus, the first picture
// is of that recipe's first scene, and the walk goes on to the eating scene.
TEST(MenusDemo, PlaysTheRecipeOfTheCartItIsGiven) {
    TempDir dir("recipe_demo");
    RunResult r = run({gameBinary(), "--headless", "--demo", "3", "--data-dir", dir / "data"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data/demo"))
        names.insert(entry.path().filename().string());
    EXPECT_TRUE(names.count("04-level-select.png"));
    EXPECT_FALSE(names.count("05-flavours.png")) << "recipe 1 was played";
    bool eating = false;
    for (const std::string& n : names) eating = eating || n.find("Eating") != std::string::npos;
    EXPECT_TRUE(eating) << "the walk did not reach the eating scene";
}
