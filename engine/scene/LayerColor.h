/*
 * Declares a Layer whose fill colour comes in through create() or initWithColor(), whose extent is
 * the inherited content size, and whose draw() is handed its transform and opacity by the tree
 * walk.
 */
#pragma once
// A layer filled with one colour (dimmers, fades, backgrounds).

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace zv {

class LayerColor : public Layer {
public:
    ZV_MADE_BY_FACTORY;

    static LayerColor* create();
    // Fills the visible design size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    // Each setter keeps the other side: from 200 by 100, changeWidth(50) gives 50 by 100.
    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    const char* getTypeName() const override { return "LayerColor"; }

protected:
    LayerColor();
};

}  // namespace zv
