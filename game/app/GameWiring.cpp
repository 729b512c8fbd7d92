/*
 * Hands the recipe frame and the host bridge plain function pointers to scene, settings panel and
 * rate popup makers, so they can call these without including their headers.
 */
#include "game/app/GameWiring.h"

#include "game/core/RecipeFrame.h"
#include "game/core/gate/ParentalGate.h"
#include "game/host/CommanBridge.h"
#include "game/host/HostSettings.h"
#include "game/menus/RatePopup.h"
#include "game/menus/SettingPanel.h"
#include "game/scenes/SceneTable.h"

namespace {

zv::Scene* createFirstScene(int whichLevel) {
    // A level with no first scene gives null here, and so does this function.
    const char* first = firstSceneOfLevel(whichLevel);
    return first ? makeRecipeScene(first) : nullptr;
}

zv::Layer* addSettingPanel(zv::Node* sceneLayer) { return SettingPanel::addTo(sceneLayer); }

void openSettingPanel(zv::Layer* panel) {
    // A null panel or another kind of layer is silently ignored.
    if (auto* settings = dynamic_cast<SettingPanel*>(panel)) settings->penal_open();
}

zv::Layer* makeRatePopup() { return RatePopup::create(); }

}  // namespace

bool wireGame(std::string& error) {
    RecipeFrameWiring wiring;
    wiring.createScene = &makeRecipeScene;
    wiring.createFirstScene = &createFirstScene;
    wiring.addSettingPanel = &addSettingPanel;
    wiring.openSettingPanel = &openSettingPanel;
    setRecipeFrameWiring(wiring);
    CommanBridge::getInstance()->setReviewPopupMaker(&makeRatePopup);
    ParentalGate::reset();
    ParentalGate::setEnabled(host_settings::kParentalGate);
    // Checked last, so every hook is already installed when this returns false.
    return checkRecipeSceneTable(error);
}
