/*
 * Draws children through a mask by bracketing two recordings: the stencil between beginClip and
 * beginClipContent, then the node and its children up to endClip. The stencil is held by reference
 * but is not a child, so this node forwards enter, exit and cleanup to it when no parent does.
 * stencilEntered_ remembers whether the enter came from here, which keeps the exit paired with it.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace zv {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>(stencil);
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // A mask cannot be drawn as its own stencil (nor through one of its ancestors).
    for (Node* n = this; stencil && n; n = n->getParent()) {
        if (n == stencil) {
            ZV_LOG_WARN("ClippingNode: a node cannot be the stencil of itself or of its children");
            return;
        }
    }
    // Only a stencil that is nobody's child is entered and left through us.
    if (stencil_ && stencilEntered_) {
        stencil_->onExit();
        stencilEntered_ = false;
    }
    stencil_ = stencil;
    // A stencil set while this node is running has missed onEnter() below, so it is entered here;
    // one that has a parent or already runs is left alone.
    if (stencil_ && running_ && !stencil_->getParent() && !stencil_->isRunning()) {
        stencil_->onEnter();
        stencilEntered_ = true;
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->getParent() && !stencil_->isRunning()) {
        stencil_->onEnter();
        stencilEntered_ = true;
    }
}

void ClippingNode::onExit() {
    // Tests the flag rather than the parent, as the stencil may have gained a parent since it was
    // entered.
    if (stencil_ && stencilEntered_) {
        stencil_->onExit();
        stencilEntered_ = false;
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_ && !stencil_->getParent()) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                         uint8_t parentOpacity) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // The product is divided by 255 and truncated: opacity 128 under a parent at 128 gives 64.
    const uint8_t shown = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255u);

    RefPtr<ClippingNode> self(this);
    renderer.beginClip(globalZ_, inverted_, alphaThreshold_);
    // The mask does not fade with its content: the stencil marks by shape.
    if (stencil_ && stencil_->isVisible()) stencil_->visit(renderer, toWorld, 255);
    renderer.beginClipContent();
    // The copied list and the extra references keep the iteration valid if a visit adds or removes
    // children. Negative local z-orders go before the node's own draw, the rest after it.
    const std::vector<Node*> sorted = getSortedChildren();
    for (Node* child : sorted) child->retain();
    size_t i = 0;
    for (; i < sorted.size() && sorted[i]->getLocalZOrder() < 0; ++i)
        sorted[i]->visit(renderer, toWorld, shown);
    draw(renderer, toWorld, shown);
    for (; i < sorted.size(); ++i) sorted[i]->visit(renderer, toWorld, shown);
    for (Node* child : sorted) child->release();
    renderer.endClip();
}

}  // namespace zv
