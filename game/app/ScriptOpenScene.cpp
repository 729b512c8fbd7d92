#include "game/app/ScriptOpenScene.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdNetwork.h"
#include "game/core/GlobalsByName.h"
#include "game/menus/Gallery.h"
#include "game/scenes/SceneTable.h"

bool openSceneFromScript(const std::string& scene, const zv::ScriptAssignments& globals, bool apply,
                         std::string& error) {
    const bool gallery = scene == "Gallery";
    if (!gallery && !findRecipeScene(scene)) {
        error = "\"" + scene + "\" is neither a recipe scene nor Gallery";
        return false;
    }
    // Every assignment is checked before any is made, so a bad line changes nothing.
    for (const auto& [name, value] : globals)
        if (!checkGlobalByName(name, value, error)) return false;
    if (!apply) return true;
    for (const auto& [name, value] : globals) setGlobalByName(name, value, error);
    // No fade will open the gate, so open it before the scene is made: a scene
    // that closes it at creation (for its opening scroll) keeps it closed.
    auto* director = zv::Director::getInstance();
    director->getEventDispatcher()->setEnabled(true);
    zv::Scene* next = gallery ? Gallery::createScene() : makeRecipeScene(scene);
    if (!next) {
        error = "\"" + scene + "\" cannot be made";
        return false;
    }
    director->replaceScene(next);
    return true;
}

bool sceneOpenReady(std::string& why) {
    // Also once the scene start-up itself asked for (the main menu) has come.
    if (AdNetwork::pluginsListening() && !zv::Director::getInstance()->getNextScene()) return true;
    why = "the game is still starting up (the ad plug-ins are set up 2.5 s after launch)";
    return false;
}
