/*
 * Sets a node up to fill the director's visible size, with a centred anchor that positioning
 * ignores.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace zv {

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace zv
