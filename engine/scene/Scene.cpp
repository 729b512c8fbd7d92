/*
 * Builds a screen's root node, whose size is read from the Director once, when init() runs.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace zv {

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace zv
