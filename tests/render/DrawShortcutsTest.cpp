// The renderer's shortcuts draw exactly what the long way draws: a plain mask
// whose stencil is one axis-aligned quad becomes a scissor box, an inverted
// mask clears only its stencil's box (and what earlier masks left in its
// bit), geometry joins an earlier batch of its state across commands it does
// not overlap, and a scroll view whose content lies inside its box plays
// without it. Each case is drawn both ways and compared pixel by pixel.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "RenderHarness.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/support/DrawBothWays.h"

using namespace zv;
using zvtest::fixture;

namespace {

using zvtest::differingPixels;

struct Drawn {
    Image pixels;
    unsigned calls = 0;
};

Drawn draw(Node& root, bool shortcuts) {
    zvtest::Shortcuts s;
    s.clips = s.reordering = shortcuts;
    return zvtest::withShortcuts(*zvtest::renderer(), s, [&] {
        Drawn d;
        d.pixels = zvtest::renderToImage(root);
        d.calls = zvtest::renderer()->getDrawCallsLastFrame();
        return d;
    });
}

Sprite* picture(const char* name, float x, float y, float scale = 1.f, float rotation = 0.f) {
    Sprite* s = Sprite::create(fixture(name));
    s->setPosition(x, y);
    s->setScale(scale);
    s->setRotation(rotation);
    return s;
}

// A mask at (x, y) whose stencil is `stencil` and whose content is stripes
// bigger than it and a card across its edge.
ClippingNode* mask(Node* stencil, bool inverted, float threshold, float x, float y) {
    auto* clip = ClippingNode::create(stencil);
    clip->setInverted(inverted);
    clip->setAlphaThreshold(threshold);
    clip->setPosition(x, y);
    clip->addChild(picture("stripes.png", 0, 0, 1.3f));
    clip->addChild(picture("card.png", 20, 14));
    return clip;
}

// A 100 x 40 scroll view at (30.3, 60.6) with cards at the given x (y 20 in
// it), and a card after it outside its box (which joins the background's
// batch across the view either way).
void scrollRow(Node& root, std::initializer_list<float> xs) {
    ScrollView* sv = ScrollView::create(Size(100.f, 40.f));
    sv->setDirection(ScrollView::Direction::HORIZONTAL);
    sv->setContentSize(Size(300.f, 40.f));
    for (float x : xs) sv->addChild(picture("card.png", x, 20.f));
    sv->setPosition(30.3f, 60.6f);
    root.addChild(sv);
    root.addChild(picture("card.png", 80, 140));
}

LayerColor* fill(const Color4B& c) { return LayerColor::create(c, float(zvtest::kShotSize), float(zvtest::kShotSize)); }

struct Case {
    const char* what;
    std::function<void(Node&)> build;
    int fewerCalls;  // how many draw calls the shortcuts save
};

const Case kCases[] = {
    {"a quad stencil at fractional edges and scale becomes a scissor box",
     [](Node& root) { root.addChild(mask(picture("card.png", 0, 0, 1.37f), false, 1.f, 61.3f, 77.7f)); }, 1},
    {"a quad stencil with its edges on pixel centres keeps the stencil",
     [](Node& root) {
         Sprite* s = picture("card.png", 0.5f, 0.5f);
         s->setAnchorPoint(Vec2(0, 0));
         root.addChild(mask(s, false, 1.f, 40.f, 50.f));
     }, 0},
    {"a turned quad stencil keeps the stencil",
     [](Node& root) { root.addChild(mask(picture("card.png", 0, 0, 1.5f, 30.f), false, 1.f, 80, 80)); }, 0},
    {"a stencil that cuts by alpha keeps the stencil",
     [](Node& root) { root.addChild(mask(picture("disc.png", 0, 0), false, 0.5f, 80, 80)); }, 0},
    {"a quad stencil over the whole screen clips nothing",
     [](Node& root) { root.addChild(mask(picture("stripes.png", 0, 0, 3.f), false, 1.f, 80, 80)); }, 2},
    {"an inverted mask inside a quad mask, as the painting board has it",
     [](Node& root) {
         Sprite* cover = picture("stripes.png", 0, 0, 2.f);
         cover->setAnchorPoint(Vec2(0, 0));
         auto* outer = ClippingNode::create(cover);
         outer->setPosition(7.4f, 9.6f);
         auto* inner = mask(picture("disc.png", 0, 0), true, 0.05f, 60, 60);
         inner->addChild(cover);
         outer->addChild(inner);
         root.addChild(outer);
     }, 1},
    {"an inverted mask after masks that left their bit set elsewhere",
     [](Node& root) {
         root.addChild(mask(picture("disc.png", 0, 0), false, 0.5f, 30, 130));
         root.addChild(mask(picture("disc.png", 0, 0, 1.2f), true, 0.05f, 130, 40));
         auto* wide = ClippingNode::create(picture("disc.png", 0, 0));
         wide->setInverted(true);
         wide->setAlphaThreshold(0.3f);
         wide->setPosition(40, 40);
         wide->addChild(fill(Color4B{200, 40, 90, 255}));
         root.addChild(wide);
     }, 0},
    {"inverted masks nested, and a plain one inside an inverted one",
     [](Node& root) {
         auto* a = mask(picture("disc.png", 0, 0, 2.f), true, 0.05f, 80, 80);
         auto* b = mask(picture("disc.png", 0, 0), true, 0.5f, 10, 10);
         auto* c = mask(picture("disc.png", 0, 0, 0.7f), false, 0.5f, -20, -20);
         b->addChild(fill(Color4B{90, 200, 60, 255}), -1);
         a->addChild(b);
         a->addChild(c);
         root.addChild(a);
     }, 0},
    {"a scroll view whose pictures all lie in its box clips nothing and batches on",
     [](Node& root) { scrollRow(root, {25.f, 70.f}); }, 2},
    {"a picture across the scroll view's edge keeps its box",
     [](Node& root) { scrollRow(root, {25.f, 95.f}); }, 1},
    {"a picture a pixel column into the scroll view is drawn",
     [](Node& root) { scrollRow(root, {25.f, 118.9f}); }, 1},
    {"a picture just beyond the scroll view's edge is not drawn, so nothing needs the box",
     [](Node& root) { scrollRow(root, {25.f, 120.f}); }, 2},
    {"pictures apart join the batch of their state across a different one",
     [](Node& root) {
         root.addChild(picture("card.png", 30, 30));
         Sprite* glow = picture("disc.png", 120, 40);
         glow->setBlendMode(BlendMode::Additive);
         root.addChild(glow);
         root.addChild(picture("card.png", 40, 130));
     }, 1},
    {"a picture over the one between stays after it",
     [](Node& root) {
         root.addChild(picture("card.png", 30, 30));
         Sprite* glow = picture("disc.png", 60, 60, 2.f);
         glow->setBlendMode(BlendMode::Additive);
         root.addChild(glow);
         root.addChild(picture("card.png", 70, 70));
     }, 0},
};

TEST(DrawShortcuts, DrawTheSamePixelsAsTheLongWay) {
    ASSERT_NE(zvtest::renderer(), nullptr);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> root = Node::create();
        root->addChild(fill(Color4B{60, 60, 70, 255}), -100);
        c.build(*root);
        const Drawn on = draw(*root, true), off = draw(*root, false);
        EXPECT_EQ(differingPixels(on.pixels, off.pixels), 0u);
        EXPECT_EQ(int(off.calls) - int(on.calls), c.fewerCalls);
    }
}

}  // namespace
