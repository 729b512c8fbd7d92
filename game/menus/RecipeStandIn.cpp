/*
 * Builds a scene with one layer that shows the recipe background, enlarged to cover the view, and
 * adds the settings panel to it.
 */
#include "game/menus/RecipeStandIn.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/SettingPanel.h"

zv::Scene* RecipeStandIn::createScene(const std::string& standsFor) {
    zv::Scene* scene = zv::Scene::create();
    if (!scene) return nullptr;
    if (RecipeStandIn* layer = create(standsFor)) scene->addChild(layer);
    return scene;
}

RecipeStandIn* RecipeStandIn::create(const std::string& standsFor) {
    return zv::createAutoreleased<RecipeStandIn>(standsFor);
}

bool RecipeStandIn::init(const std::string& standsFor) {
    if (!zv::Layer::init()) return false;
    // The layer's name is where this text is kept; standsFor() reads it back, so renaming the
    // layer changes its answer.
    setName(standsFor);
    background_ = zv::Sprite::create(kBackground);
    background_->setPosition(menu_layout::centre());
    menu_layout::coverVisibleArea(background_);
    addChild(background_, 0);
    panel_ = SettingPanel::addTo(this);
    return true;
}
