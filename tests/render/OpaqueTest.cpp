// Pictures of full alpha take shortcuts: they are drawn without blending, the
// quads they wholly paint over are left out, and untinted batches skip the
// colour. None of it may change a pixel: every frame here is drawn with the
// shortcuts on and off and must match byte for byte, with no more draw calls.
// The occlusion grid's own answers are pinned at the edges that matter.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "RenderHarness.h"
#include "engine/base/Ref.h"
#include "engine/render/OcclusionGrid.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "tests/support/DrawBothWays.h"

using namespace zv;

namespace {

// Opaque pictures with detail up to their edges, so any filtering across the
// edge (into the atlas border) would show; `hole` punches one clear pixel.
Image opaquePicture(int index, int w, int h, bool hole = false) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(40 * index + 7 * x);
            p[1] = uint8_t(255 - 5 * y);
            p[2] = uint8_t((x ^ y) * 9);
            p[3] = 255;
        }
    if (hole) img.pixel(w / 2, h / 2)[3] = 0;
    return img;
}

struct Frame {
    Image pixels;
    unsigned calls = 0;
    size_t hidden = 0;
};

Frame draw(Node& root, bool shortcuts) {
    GLRenderer* r = zvtest::renderer();
    if (!r) return Frame{};
    zvtest::Shortcuts s;
    s.opaque = shortcuts;
    return zvtest::withShortcuts(*r, s, [&] {
        Frame f;
        f.pixels = zvtest::renderToImage(root);
        f.calls = r->getDrawCallsLastFrame();
        f.hidden = r->getOccludedLastFrame();
        return f;
    });
}

// Draws `root` both ways; returns the quads the shortcuts left out.
size_t expectSamePixels(Node& root) {
    const Frame on = draw(root, true), off = draw(root, false);
    EXPECT_FALSE(on.pixels.isEmpty());
    EXPECT_EQ(zvtest::differingPixels(on.pixels, off.pixels), 0u);
    EXPECT_LE(on.calls, off.calls);
    EXPECT_EQ(off.hidden, 0u);
    return on.hidden;
}

Sprite* spriteOf(const Image& img, const std::string& key) {
    return Sprite::createWithTexture(TextureCache::getInstance().addImage(img, key), key);
}

TEST(OpaqueShortcuts, OnlyPicturesOfFullAlphaAreOpaque) {
    TextureCache& cache = TextureCache::getInstance();
    EXPECT_TRUE(cache.addImage(opaquePicture(1, 20, 12), "opaque small")->isOpaque());
    EXPECT_FALSE(cache.addImage(opaquePicture(1, 20, 12, true), "one clear pixel")->isOpaque());
    // Too large for the atlas: a texture of its own, judged the same way.
    EXPECT_TRUE(cache.addImage(opaquePicture(2, 600, 8), "opaque wide")->isOpaque());
    EXPECT_FALSE(cache.getSoftDot()->isOpaque());
    EXPECT_TRUE(cache.getWhite()->isOpaque());
}

// A heap of sprites of every kind, each covering parts of the others: opaque,
// with a hole, tinted, faded, additive, flipped, turned and shrunk (so linear
// filtering reads the atlas border), plus a solid colour layer.
TEST(OpaqueShortcuts, AHeapOfMixedSpritesDrawsTheSamePixels) {
    if (!zvtest::renderer()) GTEST_SKIP() << "no GL context";
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(Color4B{30, 60, 90, 255}, 160.f, 160.f));
    const std::string disc = zvtest::fixture("disc.png");
    for (int i = 0; i < 60; ++i) {
        Sprite* s = (i % 7 == 3) ? Sprite::create(disc)
                                 : spriteOf(opaquePicture(i % 5, 30 + 9 * (i % 4), 26 + 7 * (i % 3), i % 11 == 5),
                                            "heap " + std::to_string(i % 5) + "/" + std::to_string(i % 4) + "/" +
                                                std::to_string(i % 3) + (i % 11 == 5 ? " hole" : ""));
        s->setPosition(10.f + float((i * 37) % 140), 10.f + float((i * 53) % 140));
        s->setRotation(float(i * 23 % 360));
        s->setScale(i % 3 == 0 ? 0.37f : 1.3f);
        if (i % 9 == 4) s->setColor(Color3B{200, 120, 255});
        if (i % 13 == 6) s->setOpacity(140);
        if (i % 17 == 8) s->setBlendMode(BlendMode::Additive);
        s->setFlippedX(i % 4 == 1);
        s->setFlippedY(i % 6 == 2);
        root->addChild(s);
    }
    EXPECT_GT(expectSamePixels(*root), 0u) << "nothing was hidden: the heap is meant to bury sprites";
}

// Many opaque sprites burying one another, the benchmarks' kind of frame, at
// sub-pixel positions, every angle and sizes from about a cell to a fifth of
// the frame: three layouts.
TEST(OpaqueShortcuts, BuriedSpritesAreLeftOutAndTheFrameStaysTheSame) {
    if (!zvtest::renderer()) GTEST_SKIP() << "no GL context";
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        RefPtr<Node> root = Node::create();
        for (int i = 0; i < 400; ++i) {
            const int w = 16 + (i * 7) % 40, h = 16 + (i * 11) % 40;
            Sprite* s = spriteOf(opaquePicture(i % 6, w, h),
                                 "buried " + std::to_string(i % 6) + "/" + std::to_string(w) + "/" + std::to_string(h));
            s->setPosition(5.3f + float((i * (37 + layout)) % 150) + 0.25f * float(i % 4) + 0.13f * float(layout),
                           3.7f + float((i * 53) % 150) - 0.37f * float(layout));
            s->setRotation(float(i) * (13.7f + 5.1f * float(layout)));
            s->setScale(layout == 1 ? 0.4f + 0.004f * float(i % 50) : 0.5f + 0.01f * float(i % 50));
            if (layout == 2) s->setScaleX(-s->getScaleX());  // mirrored
            root->addChild(s);
        }
        EXPECT_GT(expectSamePixels(*root), layout == 1 ? 0u : 100u);
    }
}

// A picture that covers the frame edge to edge hides everything under it,
// and a faded or tinted copy hides nothing (it does not paint over alone).
TEST(OpaqueShortcuts, AFullFramePictureHidesWhatIsUnderItOnlyWhenOpaque) {
    if (!zvtest::renderer()) GTEST_SKIP() << "no GL context";
    const float side = float(zvtest::kShotSize);
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        RefPtr<Node> root = Node::create();
        for (int i = 0; i < 20; ++i) {
            Sprite* s = spriteOf(opaquePicture(i % 3, 24, 24), "under " + std::to_string(i % 3));
            s->setPosition(8.f * float(i), 5.f + 7.f * float(i));
            root->addChild(s);
        }
        Sprite* cover = spriteOf(opaquePicture(4, zvtest::kShotSize, zvtest::kShotSize), "cover");
        cover->setPosition(side / 2.f, side / 2.f);
        if (variant == 1) cover->setOpacity(254);
        if (variant == 2) cover->setColor(Color3B{255, 255, 254});  // tinted: still opaque
        root->addChild(cover);
        const size_t hidden = expectSamePixels(*root);
        if (variant == 1) EXPECT_LT(hidden, 20u);
        else EXPECT_EQ(hidden, 20u);
    }
}

TEST(OcclusionGrid, AnswersConservativelyAtTheEdges) {
    OcclusionGrid g;
    g.reset(0, 0, 100, 60);
    EXPECT_FALSE(g.hides(10.f, 10.f, 20.f, 20.f));
    // Off the drawable pixels nothing can show: hidden.
    EXPECT_TRUE(g.hides(-50.f, 10.f, -10.f, 20.f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(g.hides(nan, 0.f, 10.f, 10.f));

    // A square from (20, 10) to (60, 50), given around either way.
    const float x[4] = {20.f, 60.f, 60.f, 20.f}, y[4] = {10.f, 10.f, 50.f, 50.f};
    g.add(x, y);
    EXPECT_TRUE(g.hides(30.f, 20.f, 45.f, 40.f));
    EXPECT_FALSE(g.hides(30.f, 20.f, 61.5f, 40.f));  // a pixel past its right edge
    EXPECT_FALSE(g.hides(18.f, 20.f, 45.f, 40.f));

    // The whole drawable area, edge to edge, and a turned, thin and a
    // non-convex shape that cover no cell of their own.
    OcclusionGrid full;
    full.reset(0, 0, 100, 60);
    const float thinX[4] = {0.f, 100.f, 100.f, 0.f}, thinY[4] = {30.f, 30.f, 33.f, 33.f};
    full.add(thinX, thinY);
    EXPECT_FALSE(full.hides(10.f, 29.f, 90.f, 34.f));
    const float dartX[4] = {0.f, 100.f, 50.f, 100.f}, dartY[4] = {0.f, 0.f, 30.f, 60.f};
    full.add(dartX, dartY);
    EXPECT_FALSE(full.hides(10.f, 2.f, 20.f, 8.f));
    const float allX[4] = {0.f, 100.f, 100.f, 0.f}, allY[4] = {0.f, 0.f, 60.f, 60.f};
    full.add(allX, allY);
    EXPECT_TRUE(full.hides(-5.f, -5.f, 105.f, 65.f));
    EXPECT_TRUE(full.hides(0.f, 0.f, 100.f, 60.f));

    // Turned by 45 degrees: its middle is covered, its corners' boxes are not.
    OcclusionGrid turned;
    turned.reset(0, 0, 100, 100);
    const float dx[4] = {50.f, 90.f, 50.f, 10.f}, dy[4] = {10.f, 50.f, 90.f, 50.f};
    turned.add(dx, dy);
    EXPECT_TRUE(turned.hides(40.f, 40.f, 60.f, 60.f));
    EXPECT_FALSE(turned.hides(12.f, 12.f, 30.f, 30.f));
}

}  // namespace
