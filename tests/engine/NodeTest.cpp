/*
 * Exercises scene graph nodes: box geometry, conversion between node and world space, draw order,
 * opacity, child lookup, running state, reference counts and the quad a colour layer draws. The
 * tests build small trees, either loose or under the scene from runScene(), and compare the
 * results with values worked out by hand. For drawing, a visit passes transform and opacity down
 * the tree, and DrawLog nodes or a RecordingRenderer keep what arrives. Nodes made by create()
 * belong to the autorelease pool until a parent or a RefPtr also holds them, so tests that outlast
 * a removal or a drain take a RefPtr first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/scene/LayerColor.h"

using namespace zv;
using zvtest::EngineTest;

namespace {

// The tolerance absorbs float rounding: a quarter turn goes through sine and cosine, which rarely
// give exact zeros and ones.
void expectNear(const Vec2& a, const Vec2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

void expectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.origin.x, b.origin.x, eps);
    EXPECT_NEAR(a.origin.y, b.origin.y, eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// Records the order nodes draw in.
class DrawLog : public Node {
public:
    // The reference from new is handed to the pool, so the caller must not release it. Only the
    // pointer to the log is kept: the vector has to outlive the last visit.
    static DrawLog* create(const std::string& name, std::vector<std::string>* log) {
        auto* n = new DrawLog();
        n->setName(name);
        n->log_ = log;
        n->autorelease();
        return n;
    }
    // Logs the opacity handed down by the visit, not the node's own setting, so each entry shows
    // the cascaded value.
    void draw(Renderer&, const AffineTransform&, uint8_t opacity) override {
        log_->push_back(getName() + ":" + std::to_string(opacity));
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class Nodes : public EngineTest {};

}  // namespace

TEST_F(Nodes, BoundingBoxWithAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rotation;
        // Given as x, y, width, height. With anchor 0.5 and scale 2 by 0.5, the 40x20 box becomes
        // 80x10 and its corner lies half of that from the position: 100 - 40 = 60 and 200 - 5 =
        // 195.
        Rect expected;
    } cases[] = {
        {{0, 0}, 1, 1, 0, {100, 200, 40, 20}},
        {{0.5f, 0.5f}, 1, 1, 0, {80, 190, 40, 20}},
        {{1, 1}, 1, 1, 0, {60, 180, 40, 20}},
        {{0.5f, 0.5f}, 2, 0.5f, 0, {60, 195, 80, 10}},
        {{0.5f, 0.5f}, 1, 1, 90, {90, 180, 20, 40}},
        {{0, 0}, 1, 1, 90, {100, 160, 20, 40}},  // clockwise: the box swings below the anchor
        {{0.5f, 0.5f}, -1, 1, 0, {80, 190, 40, 20}},  // mirrored: the same box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor.x << "," << c.anchor.y << " s" << c.sx << "x" << c.sy
                                        << " r" << c.rotation);
        Node* n = box(40, 20);
        n->setPosition(100, 200);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectNear(n->getBoundingBox(), c.expected);
    }
}

TEST_F(Nodes, NodeAndWorldSpaceConversion) {
    Scene* s = runScene();
    Node* parent = box(200, 100);
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(320, 568);
    parent->setScale(2.f);
    parent->setRotation(90);
    s->addChild(parent);
    Node* child = box(10, 10);
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(100, 50);  // the parent's centre
    parent->addChild(child);
    // The AR calls measure from the anchor point, the others from the lower-left corner. Zero is
    // therefore the child's centre, which sits on the parent's centre at (320, 568).
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(320, 568));
    // The parent's lower-left corner: rotated a quarter clockwise and doubled.
    expectNear(parent->convertToWorldSpace(Vec2(0, 0)), Vec2(320 - 100, 568 + 200));
    // From the centre this corner is (100, -50), doubled (200, -100). A clockwise quarter turn
    // maps (x, y) to (y, -x), which gives (-100, -200).
    expectNear(parent->convertToWorldSpace(Vec2(200, 0)), Vec2(320 - 100, 568 - 200));
    // Going there and back must return the same point, also for points outside the node, so the
    // two directions have to be exact inverses.
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(640, 1136)}) {
        expectNear(parent->convertToWorldSpace(parent->convertToNodeSpace(p)), p);
        expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR(p)), p);
    }
    // A scaled scene (banner room) moves what the player sees.
    s->setScaleY(0.5f);
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(320, 568));  // the centre stays
    // The scene scales about its centre at y = 568, so its bottom edge rises to 568 - 568 * 0.5 =
    // 284, while x is left alone.
    expectNear(s->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 284));
}

TEST_F(Nodes, LayerIgnoresTheAnchorForPosition) {
    Layer* l = Layer::create();
    l->setPosition(106, 0);
    expectNear(l->convertToWorldSpace(Vec2(0, 0)), Vec2(106, 0));
    l->setScale(0.5f);  // scales about its centre
    // The centre is the fixed point of the scaling, so it only takes the layer's offset: 320 + 106
    // = 426.
    expectNear(l->convertToWorldSpace(Vec2(320, 568)), Vec2(426, 568));
}

TEST_F(Nodes, DrawOrderByZThenArrival) {
    std::vector<std::string> log;
    Scene* s = runScene();
    Node* root = DrawLog::create("root", &log);
    s->addChild(root);
    // Added out of z order on purpose. Negative z draws before the parent itself, zero and above
    // after it, and b stays ahead of c because it arrived first.
    root->addChild(DrawLog::create("b", &log), 1);
    root->addChild(DrawLog::create("neg", &log), -1);
    root->addChild(DrawLog::create("a", &log), 0);
    root->addChild(DrawLog::create("c", &log), 1);
    Node* hidden = DrawLog::create("hidden", &log);
    root->addChild(hidden, 0);
    hidden->addChild(DrawLog::create("under-hidden", &log));
    // Hiding a node skips its whole subtree, so "under-hidden" must be missing from the log
    // although its own flag is still set.
    hidden->setVisible(false);
    zvtest::RecordingRenderer r;
    s->visit(r, AffineTransform::identity(), 255);
    EXPECT_EQ(log, (std::vector<std::string>{"neg:255", "root:255", "a:255", "b:255", "c:255"}));
    // Re-ordering puts a node last among its new equals.
    log.clear();
    // The z is the one b already has, yet the call still moves it behind c. Then a joins the same
    // z and lands behind both.
    root->reorderChild(root->getChildByName("b"), 1);
    root->getChildByName("a")->setLocalZOrder(1);
    s->visit(r, AffineTransform::identity(), 255);
    EXPECT_EQ(log, (std::vector<std::string>{"neg:255", "root:255", "c:255", "b:255", "a:255"}));
    std::vector<std::string> sorted;
    // The sorted list holds children only, so root is absent, and it keeps invisible ones:
    // "hidden" is listed though it never draws.
    for (Node* n : root->getSortedChildren()) sorted.push_back(n->getName());
    EXPECT_EQ(sorted, (std::vector<std::string>{"neg", "hidden", "c", "b", "a"}));
}

TEST_F(Nodes, OpacityCascades) {
    std::vector<std::string> log;
    Scene* s = runScene();
    Node* parent = DrawLog::create("p", &log);
    Node* child = DrawLog::create("c", &log);
    s->addChild(parent);
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, cut to 64. The value is available before any visit has taken
    // place.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    zvtest::RecordingRenderer r;
    s->visit(r, AffineTransform::identity(), 255);
    EXPECT_EQ(log, (std::vector<std::string>{"p:128", "c:64"}));
    EXPECT_TRUE(child->isShown());
    parent->setVisible(false);
    // isVisible() reports the node's own flag, while isShown() also depends on its ancestors.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isShown());
}

TEST_F(Nodes, HierarchyByTagAndName) {
    Node* root = Node::create();
    Node* a = Node::create();
    root->addChild(a, 0, 7);
    Node* b = Node::create();
    root->addChild(b, 0, "RatePopup");
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByName("RatePopup"), b);
    EXPECT_EQ(root->getChildByName(""), nullptr);
    root->removeChildByTag(7);
    root->removeChildByName("RatePopup");
    // An unknown tag is ignored, and the count below stays as it was.
    root->removeChildByTag(12345);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // Loops, doubles and nulls are refused.
    Node* c = Node::create();
    // Only this first call takes effect. The ones after it would add the same child twice, put an
    // ancestor under its descendant, make a node its own child, or add nothing.
    root->addChild(c);
    root->addChild(c);
    c->addChild(root);
    c->addChild(c);
    root->addChild(nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_EQ(root->getScene(), nullptr);
}

TEST_F(Nodes, LifecycleFollowsTheRunningScene) {
    Scene* s = runScene();
    Node* n = Node::create();
    Node* kid = Node::create();
    n->addChild(kid);
    EXPECT_FALSE(kid->isRunning());
    s->addChild(n);
    EXPECT_TRUE(kid->isRunning());
    EXPECT_EQ(kid->getScene(), s);
    // Keeps n alive after it leaves the scene, and through it kid, which is still questioned
    // below.
    RefPtr<Node> hold(n);
    n->removeFromParent();
    EXPECT_FALSE(kid->isRunning());
    EXPECT_EQ(kid->getScene(), nullptr);
}

TEST_F(Nodes, RemoveAllChildrenReleasesThem) {
    Node* root = Node::create();
    // Root has no parent, so without this reference the drain below would free it.
    RefPtr<Node> hold(root);
    Node* a = Node::create();
    RefPtr<Node> watch(a);
    root->addChild(a);
    EXPECT_EQ(a->getReferenceCount(), 3u);  // pool, parent, watch
    zv::AutoreleasePool::instance().drain();
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // Drops the parent's reference and clears the back pointer, so a child that survives through
    // someone else's reference does not point at a former parent.
    root->removeAllChildren();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(Nodes, ColorLayerDrawsItsQuad) {
    Scene* s = runScene();
    auto* l = LayerColor::create(Color4B{10, 20, 30, 200}, 100, 50);
    l->setPosition(5, 6);
    s->addChild(l);
    s->setOpacity(128);
    zvtest::RecordingRenderer r;
    r.drawScene(*s);
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].origin, Vec2(5, 6));
    EXPECT_EQ(r.quads[0].size, Size(100, 50));
    // Only alpha takes the scene's opacity: 200 * 128 / 255 is about 100.4, stored as 100. Red,
    // green and blue pass unchanged.
    EXPECT_EQ(r.quads[0].color, (Color4B{10, 20, 30, 100}));
    l->setOpacity(0);
    r.drawScene(*s);
    // A fully transparent layer submits no quad. The quad of the first pass is gone too, so each
    // drawScene() starts from an empty list.
    EXPECT_TRUE(r.quads.empty());
}
