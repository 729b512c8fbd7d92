/*
 * Adds nothing of its own to the inherited recipe frame: it shows the Next button as soon as the
 * scene starts and turns a touch on it into pressNext.
 */
#include "game/scenes/RecipeStandIn.h"

#include "engine/scene/Sprite.h"
#include "game/scenes/SceneTable.h"

zv::Scene* RecipeStandIn::createScene(const RecipeFrameRow& row) {
    return sceneWithNewLayer(new RecipeStandIn(row), row.scene);
}

zv::Scene* RecipeStandIn::createScene(std::string_view name) {
    const RecipeFrameRow* row = findRecipeFrame(name);
    return row ? createScene(*row) : nullptr;
}

bool RecipeStandIn::buildScene() { return true; }

void RecipeStandIn::startScene() {
    if (nextButton()) nextButton()->setVisible(true);
}

void RecipeStandIn::touchBegan(const TouchPoint& touch) {
    if (nextButtonHit(touch.layer)) pressNext();
}
