// Where each recipe scene's Next leads, and which scenes have which frame members.

#include <gtest/gtest.h>

#include <string>

#include "game/core/RecipeFrame.h"
#include "game/core/RecipeScenes.h"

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
    {"Main_Scrren", 1, nullptr},
    {"", 1, nullptr},
};

TEST(RecipeFrameTable, NextTargets) {
    for (const NextCase& c : kNextCases) {
        const char* next = nextSceneAfter(c.scene, c.whichLevel);
        if (!c.next) {
            EXPECT_TRUE(next == nullptr) << c.scene << " level " << c.whichLevel;
        } else {
            EXPECT_STREQ(next, c.next) << c.scene << " level " << c.whichLevel;
        }
    }
}

TEST(RecipeFrameTable, EveryTargetIsARecipeScene) {
    for (const RecipeFrameRow& row : kRecipeFrames)
        for (int level = 1; level <= 4; ++level)
            if (const char* next = nextSceneAfter(row.scene, level)) {
                EXPECT_NE(findRecipeFrame(next), nullptr) << row.scene << " -> " << next;
            }
}

TEST(RecipeFrameTable, MembersByScene) {
    const RecipeFrameRow* candy = findRecipeFrame("Candy_View_1");
    ASSERT_NE(candy, nullptr);
    EXPECT_STREQ(candy->background, "Play_Bg.png");
    EXPECT_TRUE(candy->lockFamily);
    EXPECT_FALSE(candy->scaleChange);
    EXPECT_FLOAT_EQ(candy->gateAtCreation, 2.2f);

    const RecipeFrameRow* eating = findRecipeFrame("Eating_View");
    ASSERT_NE(eating, nullptr);
    EXPECT_FALSE(eating->nextButton);  // the player leaves through the settings panel

    const RecipeFrameRow* drawing = findRecipeFrame("Drow_View");
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->background, nullptr);  // its own background

    for (const char* scene : {"Candy_View_4", "Coco_Layer", "Decoration"})
        EXPECT_TRUE(findRecipeFrame(scene)->scaleChange) << scene;
    EXPECT_EQ(findRecipeFrame("Level_Screen"), nullptr);
}

TEST(RecipeFrameTable, UnknownSceneNamesMakeNoScene) {
    EXPECT_EQ(createSceneNamed("No_Such_View"), nullptr);
    EXPECT_EQ(findSceneFactory("Frute_View"), nullptr);  // not built yet: a stand-in holds its place
    EXPECT_NE(findSceneFactory("Candy_View_1"), nullptr);
}

}  // namespace
