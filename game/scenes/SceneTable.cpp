/*
 * Keeps the recipe scenes in one constant array and answers questions about it by searching from
 * the top. findRecipeScene is the base of the other name look-ups; makeRecipeScene goes on from
 * the row to a scene, falling back to RecipeStandIn. The pointers handed out lead into the static
 * array, so they stay valid and must not be freed. checkRecipeSceneTable tests what the look-ups
 * take for granted, such as unique names.
 */
#include "game/scenes/SceneTable.h"

#include <cstring>

#include "engine/base/Log.h"
#include "game/scenes/RecipeStandIn.h"
#include "game/scenes/finishing/Coco_Layer.h"
#include "game/scenes/finishing/Decoration.h"
#include "game/scenes/finishing/Drow_View.h"
#include "game/scenes/finishing/Eating_View.h"
#include "game/scenes/fruit/Candy_View_1.h"
#include "game/scenes/fruit/Candy_View_3.h"
#include "game/scenes/fruit/Frute_View.h"
#include "game/scenes/kitchen/Candy_View_2.h"
#include "game/scenes/kitchen/Candy_View_2_1.h"
#include "game/scenes/watermelon/Candy_View_4.h"

namespace {

using N = NextScenes;
constexpr TouchPick First = TouchPick::First;
constexpr TouchPick Last = TouchPick::Last;

// The chocolate scene goes on by recipe: recipe 1 paints, recipes 2 and 4
// (Which_Level 2 and 3) decorate; recipe 3 (Which_Level 4) never comes here.
constexpr NextScenes kAfterChocolate{{"Drow_View", "Decoration", "Decoration", nullptr}};

// clang-format off
constexpr RecipeSceneEntry kRecipeScenes[] = {
    // scene            background       touch  game   hand   next   hides  gate   next by level             starts  factory
    {{"Candy_View_1",   "Play_Bg.png",   First, false, false, true,  false, 2.2f, N::always("Frute_View")},     1, &Candy_View_1::createScene},
    {{"Frute_View",     "Play_Bg.png",   First, false, false, true,  true,  2.2f, N::always("Coco_Layer")},     0, &Frute_View::createScene},
    {{"Candy_View_3",   "Play_Bg_1.png", Last,  true,  false, true,  true,  0.f,  N::always("Coco_Layer")},     3, &Candy_View_3::createScene},
    {{"Candy_View_2",   "Play_Bg.png",   Last,  true,  true,  true,  true,  0.f,  N::always("Candy_View_2_1")}, 2, &Candy_View_2::createScene},
    {{"Candy_View_2_1", "Play_Bg.png",   Last,  true,  false, true,  true,  0.f,  N::always("Coco_Layer")},     0, &Candy_View_2_1::createScene},
    {{"Candy_View_4",   "Play_Bg_1.png", Last,  true,  true,  true,  true,  0.f,  N::always("Eating_View")},    4, &Candy_View_4::createScene},
    {{"Coco_Layer",     "Play_Bg.png",   Last,  false, false, true,  true,  2.2f, kAfterChocolate},             0, &Coco_Layer::createScene},
    {{"Drow_View",      nullptr,         Last,  false, true,  true,  true,  0.f,  N::always("Decoration")},     0, &Drow_View::createScene},
    {{"Decoration",     "Play_Bg.png",   Last,  false, true,  true,  true,  2.2f, N::always("Eating_View")},    0, &Decoration::createScene},
    {{"Eating_View",    "Play_Bg.png",   Last,  false, true,  false, false, 0.f,  N{}},                         0, &Eating_View::createScene},
};
// clang-format on

}  // namespace

std::span<const RecipeSceneEntry> recipeSceneTable() { return kRecipeScenes; }

// Compares the text exactly, including case, and the first match wins, so a second row of the same
// name could never be reached.
const RecipeSceneEntry* findRecipeScene(std::string_view name) {
    for (const RecipeSceneEntry& entry : kRecipeScenes)
        if (name == entry.frame.scene) return &entry;
    return nullptr;
}

const RecipeFrameRow* findRecipeFrame(std::string_view name) {
    const RecipeSceneEntry* entry = findRecipeScene(name);
    return entry ? &entry->frame : nullptr;
}

zv::Scene* makeRecipeScene(std::string_view name) {
    const RecipeSceneEntry* entry = findRecipeScene(name);
    if (!entry) return nullptr;
    if (entry->factory) {
        if (zv::Scene* scene = entry->factory(entry->frame)) return scene;
        zv::logAt(zv::LogLevel::Error, "scene %s: showing its stand-in instead", entry->frame.scene);
    }
    return RecipeStandIn::createScene(entry->frame);
}

const char* firstSceneOfLevel(int whichLevel) {
    // The lower bound is needed because 0 marks rows that start no recipe: without it, asking for
    // level 0 would give "Frute_View", the first such row. Level 3 gives "Candy_View_3".
    for (const RecipeSceneEntry& entry : kRecipeScenes)
        if (whichLevel >= 1 && entry.startsLevel == whichLevel) return entry.frame.scene;
    return nullptr;
}

bool checkRecipeSceneTable(std::string& error) {
    // Slot 0 counts the rows that start nothing and is not judged; slots 1 to 4 count the starters
    // of each level. The present table ends with 6, 1, 1, 1, 1.
    int starts[5] = {0, 0, 0, 0, 0};
    for (const RecipeSceneEntry& entry : kRecipeScenes) {
        const char* name = entry.frame.scene;
        // The search returns the first row of a name, so a repeated row finds an address other
        // than its own.
        if (findRecipeScene(name) != &entry) {
            error = std::string("scene table: ") + name + " is listed twice";
            return false;
        }
        // An empty target is allowed and skipped, as in the fourth place of kAfterChocolate.
        for (const char* next : entry.frame.next.byLevel)
            if (next && !findRecipeScene(next)) {
                error = std::string("scene table: ") + name + " leads to " + next + ", which is no recipe scene";
                return false;
            }
        // Has to come before the count below, which uses the value as an index into five slots.
        if (entry.startsLevel < 0 || entry.startsLevel > 4) {
            error = std::string("scene table: ") + name + " starts a level that does not exist";
            return false;
        }
        ++starts[entry.startsLevel];
    }
    // Possible only after the whole table was counted, as it catches levels with no starter as
    // well as those with several.
    for (int level = 1; level <= 4; ++level)
        if (starts[level] != 1) {
            error = "scene table: level " + std::to_string(level) + " is started by " +
                    std::to_string(starts[level]) + " scenes, not one";
            return false;
        }
    return true;
}
