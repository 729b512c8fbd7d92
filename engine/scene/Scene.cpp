#include "engine/scene/Scene.h"

#include "engine/director/Director.h"
#include "engine/services/TextureCache.h"

namespace zv {

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

Scene* Scene::create() {
    // What is built into it next is a new scene's: its pictures start a page.
    TextureCache::getInstance().beginScenePictures();
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace zv
