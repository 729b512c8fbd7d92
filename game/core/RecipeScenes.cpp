#include "game/core/RecipeScenes.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/RecipeFrame.h"
#include "game/scenes/fruit/Candy_View_1.h"

namespace {

struct SceneEntry {
    const char* name;
    RecipeSceneFactory factory;
};

// Built scenes. A recipe scene missing here gets a stand-in.
constexpr SceneEntry kScenes[] = {
    {"Candy_View_1", &Candy_View_1::createScene},
};

// Holds the place of a recipe scene that is not built yet: the frame of its
// row, with Next shown at once so the recipe can be walked on.
class FrameStandIn : public RecipeSceneLayer {
public:
    explicit FrameStandIn(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}
    const char* getTypeName() const override { return "FrameStandIn"; }

protected:
    bool buildScene() override {
        setName(frameRow().scene);
        return true;
    }
    void startScene() override {
        if (nextButton()) nextButton()->setVisible(true);
    }
    void touchBegan(const zv::Vec2& point) override {
        if (nextButtonHit(point)) pressNext();
    }
};

zv::Scene* createStandIn(const RecipeFrameRow& row) { return sceneWithNewLayer(new FrameStandIn(row)); }

}  // namespace

RecipeSceneFactory findSceneFactory(std::string_view name) {
    for (const SceneEntry& entry : kScenes)
        if (name == entry.name) return entry.factory;
    return nullptr;
}

zv::Scene* createSceneNamed(std::string_view name) {
    if (RecipeSceneFactory factory = findSceneFactory(name)) return factory();
    if (const RecipeFrameRow* row = findRecipeFrame(name)) return createStandIn(*row);
    return nullptr;
}
