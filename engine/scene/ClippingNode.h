#pragma once
// Shows its children only where its stencil node draws (or, inverted, only
// where it does not). Stencil fragments whose alpha is <= the alpha threshold
// do not count; the default threshold 1 counts every fragment the stencil
// draws. Clipping nodes nest (a mask inside a mask, inverted inside plain).
//
// The stencil is not a child: it is drawn with the clipping node's transform as
// its parent's, and may at the same time be a child somewhere else (the same
// sprite can be an outer mask's stencil and an inner mask's content).

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace zv {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    const char* getTypeName() const override { return "ClippingNode"; }

public:
    ClippingNode() = default;

protected:

    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.f;
    bool stencilEntered_ = false;
};

}  // namespace zv
