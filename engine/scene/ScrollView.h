#pragma once
// A window of `viewSize` onto a larger container node that the player drags.
// The container's position is the content offset: (0, 0) shows the content's
// lower-left corner at the view's lower-left corner; a negative x shows content
// further right. Children of the container are clipped to the view rectangle.
//
// Touch scrolling follows the first finger that goes down inside the view
// (an all-at-once listener, so the layer under it still hears the touch) and
// keeps the offset between minContainerOffset() and maxContainerOffset(). The
// content moves only once the finger is kScrollThreshold points from where it
// went down: a shorter move is a tap on an item, and the item stays under it.
// Offsets set by code are taken as they are.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace zv {

class EventListenerTouchAllAtOnce;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };
    static constexpr float kScrollThreshold = 10.f;  // design units, in the scene

    // container nullptr: an empty Node is made.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    bool initWithViewSize(const Size& viewSize, Node* container);
    bool init() override;
    ~ScrollView() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // The container's content size (the scrollable area).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    Node* getContainer() const { return container_; }
    void setContainer(Node* container);

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // animated: a short slide (0.15 s) instead of a jump.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }

    // The view's rectangle in world (scene) coordinates.
    Rect getViewRect() const;

    // Touch handling (public so tests and hosts can feed touches directly).
    void onTouchesBegan(const std::vector<Touch*>& touches);
    void onTouchesMoved(const std::vector<Touch*>& touches);
    void onTouchesEnded(const std::vector<Touch*>& touches);

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;
    const char* getTypeName() const override { return "ScrollView"; }

public:
    ScrollView() = default;

protected:
    Vec2 clamp(const Vec2& offset) const;
    void stopOffsetAnimation();

    Node* container_ = nullptr;  // a child
    Size viewSize_;
    Direction direction_ = Direction::BOTH;
    bool touchEnabled_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    int touchId_ = -1;
    Vec2 touchStart_;
    RefPtr<EventListenerTouchAllAtOnce> listener_;
};

}  // namespace zv
