#pragma once
// The recipe scenes by class name, for the Next buttons and the level select.
// A scene that is not built yet is replaced by a stand-in that carries the
// frame of its row (background, settings panel) and a Next button that goes on
// along the recipe, so every chain can be walked end to end.

#include <string_view>

namespace zv {
class Scene;
}

using RecipeSceneFactory = zv::Scene* (*)();

// The factory of a built scene; nullptr when the name has none yet.
RecipeSceneFactory findSceneFactory(std::string_view name);

// A new scene for `name`: the real one, else a stand-in for a known recipe
// scene; nullptr for a name that is no recipe scene at all.
zv::Scene* createSceneNamed(std::string_view name);
