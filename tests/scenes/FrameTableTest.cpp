// The scene table: where each recipe scene's Next leads, which scene opens
// each recipe, and the checks start-up relies on.

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/SceneTable.h"

namespace {

struct NextCase {
    const char* scene;
    int whichLevel;
    const char* next;  // nullptr: nowhere
};

const NextCase kNextCases[] = {
    {"Candy_View_1", 1, "Frute_View"},
    {"Frute_View", 1, "Coco_Layer"},
    {"Candy_View_3", 3, "Coco_Layer"},
    {"Candy_View_2", 2, "Candy_View_2_1"},
    {"Candy_View_2_1", 2, "Coco_Layer"},
    {"Candy_View_4", 4, "Eating_View"},
    {"Coco_Layer", 1, "Drow_View"},
    {"Coco_Layer", 2, "Decoration"},
    {"Coco_Layer", 3, "Decoration"},
    // Recipe 3 never reaches the chocolate scene: its Next does nothing.
    {"Coco_Layer", 4, nullptr},
    {"Drow_View", 1, "Decoration"},
    {"Decoration", 2, "Eating_View"},
    {"Eating_View", 1, nullptr},
    // Levels outside 1..4 lead nowhere rather than off the end of the row.
    {"Candy_View_1", 0, nullptr},
    {"Candy_View_1", 5, nullptr},
};

TEST(SceneTable, NextTargets) {
    for (const NextCase& c : kNextCases) {
        const RecipeFrameRow* row = findRecipeFrame(c.scene);
        ASSERT_NE(row, nullptr) << c.scene;
        const char* next = row->next.forLevel(c.whichLevel);
        if (!c.next) {
            EXPECT_TRUE(next == nullptr) << c.scene << " level " << c.whichLevel;
        } else {
            EXPECT_STREQ(next, c.next) << c.scene << " level " << c.whichLevel;
        }
    }
}

TEST(SceneTable, EachRecipeOpensWithItsFirstScene) {
    EXPECT_STREQ(firstSceneOfLevel(1), "Candy_View_1");
    EXPECT_STREQ(firstSceneOfLevel(2), "Candy_View_2");
    EXPECT_STREQ(firstSceneOfLevel(3), "Candy_View_3");
    EXPECT_STREQ(firstSceneOfLevel(4), "Candy_View_4");
    EXPECT_EQ(firstSceneOfLevel(0), nullptr);
    EXPECT_EQ(firstSceneOfLevel(5), nullptr);
}

TEST(SceneTable, IsConsistent) {
    std::string error;
    EXPECT_TRUE(checkRecipeSceneTable(error)) << error;
}

TEST(SceneTable, UnknownNamesAreNoRecipeScene) {
    for (const char* name : {"No_Such_View", "Main_Scrren", "Level_Screen", "", "candy_view_1"}) {
        EXPECT_EQ(findRecipeFrame(name), nullptr) << name;
        EXPECT_EQ(makeRecipeScene(name), nullptr) << name;
    }
}

}  // namespace
