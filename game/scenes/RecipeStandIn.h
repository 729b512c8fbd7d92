#pragma once
// Holds the place of a recipe scene that is not built yet (or that failed to
// build): the frame of its row (background, settings panel) with Next shown at
// once, so every recipe can be walked from the level select to the end and the
// settings panel can be used. The layer's name is the scene it stands for.

#include <string_view>

#include "game/core/RecipeFrame.h"

class RecipeStandIn : public RecipeSceneLayer {
public:
    explicit RecipeStandIn(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}
    static zv::Scene* createScene(const RecipeFrameRow& row);
    // A stand-in for the recipe scene `name` whether or not it is built;
    // nullptr for a name that is no recipe scene.
    static zv::Scene* createScene(std::string_view name);

    const char* getTypeName() const override { return "RecipeStandIn"; }
    const std::string& standsFor() const { return getName(); }

protected:
    bool buildScene() override;
    void startScene() override;
    void touchBegan(const TouchPoint& touch) override;
};
