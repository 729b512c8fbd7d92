#pragma once
// The one table of recipe scenes: each row is a scene's name, its frame
// members, where its Next leads by Which_Level, the recipe it starts (if any)
// and its factory. The level select, next_View, the script's `open`, the demo
// and the tests all go through it, so a scene's name is written here once.
// A scene whose factory is still nullptr is played by RecipeStandIn.

#include <span>
#include <string>
#include <string_view>

#include "game/core/RecipeFrame.h"

namespace zv {
class Scene;
}

using RecipeSceneFactory = zv::Scene* (*)(const RecipeFrameRow& row);

struct RecipeSceneEntry {
    RecipeFrameRow frame;
    int startsLevel;             // the Which_Level whose recipe opens with it; 0: none
    RecipeSceneFactory factory;  // nullptr: not built yet, a stand-in plays it
};

// Every recipe scene, in the order of the recipe chains.
std::span<const RecipeSceneEntry> recipeSceneTable();

// The row of a scene; nullptr for a name that is not a recipe scene.
const RecipeSceneEntry* findRecipeScene(std::string_view name);
const RecipeFrameRow* findRecipeFrame(std::string_view name);

// A new scene for `name`: the real one, else its stand-in; a scene whose
// creation fails is logged and replaced by its stand-in, so the player never
// meets a black screen. nullptr for a name that is no recipe scene.
zv::Scene* makeRecipeScene(std::string_view name);

// The first scene of the recipe that `whichLevel` (1..4) plays; nullptr otherwise.
const char* firstSceneOfLevel(int whichLevel);

// Checks the table as start-up relies on it: names unique, every Next target
// a row, every level 1..4 started by exactly one scene. False with the first
// problem in `error`.
bool checkRecipeSceneTable(std::string& error);
