/*
 * Small adapters turn the scene table, settings panel and rate popup into plain function pointers,
 * which wireGame hands to the recipe frame and the host bridge.
 */
#include "game/app/GameWiring.h"

#include "game/core/RecipeFrame.h"
#include "game/host/CommanBridge.h"
#include "game/menus/RatePopup.h"
#include "game/menus/SettingPanel.h"
#include "game/scenes/SceneTable.h"

namespace {

zv::Scene* createFirstScene(int whichLevel) {
    // Null for a level with no first scene; the caller then gets a null scene.
    const char* first = firstSceneOfLevel(whichLevel);
    return first ? makeRecipeScene(first) : nullptr;
}

zv::Layer* addSettingPanel(zv::Node* sceneLayer) { return SettingPanel::addTo(sceneLayer); }

zv::Layer* makeRatePopup() { return RatePopup::create(); }

}  // namespace

bool wireGame(std::string& error) {
    RecipeFrameWiring wiring;
    wiring.createScene = &makeRecipeScene;
    wiring.createFirstScene = &createFirstScene;
    wiring.addSettingPanel = &addSettingPanel;
    setRecipeFrameWiring(wiring);
    CommanBridge::getInstance()->setReviewPopupMaker(&makeRatePopup);
    // Checked last, so every hook is already installed even when this returns false.
    return checkRecipeSceneTable(error);
}
