#pragma once
// A placeholder for a recipe scene that is not written yet: the recipe
// background and the settings panel at its place, so the level select's carts
// lead somewhere playable and the panel can be used. The layer's name is the
// scene it stands for.

#include <string>

#include "engine/scene/Layer.h"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv

class SettingPanel;

class RecipeStandIn : public zv::Layer {
public:
    static constexpr const char* kBackground = "Play_Bg.png";

    static zv::Scene* createScene(const std::string& standsFor);
    static RecipeStandIn* create(const std::string& standsFor);
    bool init(const std::string& standsFor);
    const char* getTypeName() const override { return "RecipeStandIn"; }

    const std::string& standsFor() const { return getName(); }
    zv::Sprite* background() const { return background_; }
    SettingPanel* settingPanel() const { return panel_; }

private:
    zv::Sprite* background_ = nullptr;
    SettingPanel* panel_ = nullptr;
};
