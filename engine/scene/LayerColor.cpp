/*
 * Fills a layer's rectangle with one colour. The creation paths all end in the initWithColor that
 * takes a size, which splits the colour into RGB and opacity; draw() puts them back together for
 * the renderer.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace zv {

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleasedWith<LayerColor>([&](LayerColor& o) { return o.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleasedWith<LayerColor>([&](LayerColor& o) { return o.initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size s = Director::getInstance()->getVisibleSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init() sets the visible size, so it has to run before the requested size is applied
    // or it would overwrite it.
    if (!Layer::init()) return false;
    color_ = Color3B{color.r, color.g, color.b};
    opacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (opacity == 0) return;
    // Alpha comes from the opacity argument, not opacity_, so fading passed down by the caller
    // takes effect.
    renderer.drawColorQuad(nodeToWorld, contentSize_, Color4B{color_.r, color_.g, color_.b, opacity},
                           globalZ_);
}

}  // namespace zv
