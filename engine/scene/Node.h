#pragma once
// The scene-graph node: a transform, a place among its siblings, children,
// actions and scheduled calls. Every visible thing of the game is a Node.
//
// Conventions: positions in the parent's space, y up; rotation in degrees
// clockwise; opacity 0-255 (cascades to children); children are drawn in
// ascending local z-order, equal z by arrival order; global z-order != 0 lifts a
// node out of the tree order at draw time (lower first; 0 is the tree itself).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace zv {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    ZV_MADE_BY_FACTORY;

    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy ------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup = true stops the child's (and its subtree's) actions and scheduled calls.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    // Children in draw order (ascending z, then arrival).
    std::vector<Node*> getSortedChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, or nullptr.
    Scene* getScene() const;

    // --- properties -----------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes position their lower-left corner, not their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // the x scale when they differ
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the displayed opacity of the parent (0-255).
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // A node of the host's own views over the game (a loading veil, a test banner):
    // drawn on screen but not in a screen capture, as a phone's views are not.
    void setLeftOutOfCaptures(bool leftOut) { leftOutOfCaptures_ = leftOut; }
    bool isLeftOutOfCaptures() const { return leftOutOfCaptures_; }
    // Visible and every ancestor visible.
    bool isShown() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    uint64_t getArrivalOrder() const { return arrival_; }
    virtual void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- space conversion -------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // A touch's location (design units of the screen) in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle's axis-aligned box in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- actions ----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduled calls ----------------------------------------------------
    using Callback = std::function<void(float)>;
    // Scheduling under a key that is still pending replaces the pending call.
    void scheduleOnce(const Callback& callback, float delay, const std::string& key);
    void schedule(const Callback& callback, float interval, const std::string& key);
    void schedule(const Callback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- lifecycle ----------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled calls of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Actions and scheduled calls of this node stop advancing / resume.
    // Listeners of a paused node hear nothing.
    void pause();
    void resume();
    bool isTransitionFinished() const { return transitionFinished_; }

    // --- drawing (the renderer walks the tree through these) -----------------
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity);

    // --- introspection for the automation dump -------------------------------
    virtual const char* getTypeName() const { return "Node"; }
    // The picture a node shows, empty for nodes without one.
    virtual std::string getPictureName() const { return {}; }

protected:
    Node();
    void setParent(Node* parent) { parent_ = parent; }
    void insertChild(Node* child, int z);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool visible_ = true;
    bool leftOutOfCaptures_ = false;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    float globalZ_ = 0.f;
    int tag_ = INVALID_TAG;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // each retained

private:
    friend class ActionManager;
    friend class EventDispatcher;
    // Set by cleanup, which removed our actions, timed calls and listeners; anything
    // registered for us afterwards clears it. The destructor then has nothing to
    // remove a second time (timed calls for a node go through its own methods).
    bool engineStateReleased_ = false;
    // Children in draw order, rebuilt only after the children or their order changed.
    const std::vector<Node*>& drawOrder();
    std::vector<Node*> drawOrder_;
    bool drawOrderDirty_ = false;
};

}  // namespace zv
