// Small scenes drawn headless and compared with reference pictures.

#include <gtest/gtest.h>

#include <filesystem>

#include "RenderHarness.h"
#include "engine/base/Random.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"

using namespace zv;
using zvtest::fixture;

namespace {

// Each picture test grows a small node tree over an opaque backdrop, has renderToImage turn it
// into an Image, and hands that to expectMatchesGolden under the name of its reference picture.
// The helpers here supply what the scenes share: the backdrop, placed sprites, masks and a seeded
// particle scene. The render target test also goes through a file and reads single pixels, and the
// last test compares two of its own runs instead of a reference. Changing a position, size, colour
// or order of adding in a scene changes the pixels its reference has to match.
RefPtr<Node> makeRoot(const Color4B& bg = Color4B{60, 60, 70, 255}) {
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(bg, float(zvtest::kShotSize), float(zvtest::kShotSize)), -100);
    return root;
}

// Hands back the same sprite, so that creating, placing and adding fit in one expression.
Sprite* at(Sprite* s, float x, float y) {
    s->setPosition(x, y);
    return s;
}

TEST(Golden, SpriteTransformsAnchorOpacityAndTint) {
    RefPtr<Node> root = makeRoot();
    root->addChild(at(Sprite::create(fixture("card.png")), 30, 130));  // as it is
    Sprite* rotated = at(Sprite::create(fixture("card.png")), 100, 125);
    rotated->setRotation(30.f);
    // Unequal scales on a turned sprite make the order of the transforms visible: the 40 x 28 card
    // becomes 60 x 21 and is then turned, while the other order would skew it.
    rotated->setScale(1.5f, 0.75f);
    root->addChild(rotated);
    Sprite* anchored = at(Sprite::create(fixture("card.png")), 10, 10);
    // With the anchor in the corner the card covers (10, 10) to (50, 38). Mirroring about the
    // anchor instead of the card's middle would throw it off to the left.
    anchored->setAnchorPoint(Vec2(0.f, 0.f));
    anchored->setFlippedX(true);
    root->addChild(anchored);
    Sprite* faded = at(Sprite::create(fixture("card.png")), 90, 60);
    faded->setOpacity(128);
    root->addChild(faded);
    Sprite* tinted = at(Sprite::create(fixture("card.png")), 130, 30);
    tinted->setColor(Color3B{255, 120, 120});
    root->addChild(tinted);
    // A colour layer half over the faded card.
    auto* layer = LayerColor::create(Color4B{255, 255, 255, 90}, 40.f, 30.f);
    layer->setPosition(90, 70);
    root->addChild(layer);
    zvtest::expectMatchesGolden(zvtest::renderToImage(*root), "sprite_transforms");
}

TEST(Golden, ProgressBarsAndRadialsAt0And37And100) {
    RefPtr<Node> root = makeRoot();
    // The two ends are where the geometry is empty or whole. 37 is an uneven cut: on a dial it is
    // 133.2 degrees, just short of the square's corner at 135.
    const float percents[3] = {0.f, 37.f, 100.f};
    for (int i = 0; i < 3; ++i) {
        // Row 1: left to right. Row 2: upwards. Row 3: radial. Row 4: radial reversed.
        auto* bar = ProgressTimer::create(Sprite::create(fixture("card.png")));
        bar->setType(ProgressTimer::Type::BAR);
        // The midpoint is the side that stays put and the change rate picks the axis that shrinks.
        // At 37 percent the 40 wide card shows 14.8 units from its left edge, at full height.
        bar->setMidpoint(Vec2(0.f, 0.5f));
        bar->setBarChangeRate(Vec2(1.f, 0.f));
        bar->setPercentage(percents[i]);
        bar->setPosition(30.f + 50.f * i, 140.f);
        root->addChild(bar);
        auto* up = ProgressTimer::create(Sprite::create(fixture("card.png")));
        up->setType(ProgressTimer::Type::BAR);
        up->setMidpoint(Vec2(0.f, 0.f));
        up->setBarChangeRate(Vec2(0.f, 1.f));
        up->setPercentage(percents[i]);
        up->setPosition(30.f + 50.f * i, 102.f);
        root->addChild(up);
        auto* radial = ProgressTimer::create(Sprite::create(fixture("stripes.png")));
        radial->setType(ProgressTimer::Type::RADIAL);
        // Half size makes the 64 unit picture 32 high, so the two dial rows, 40 apart, do not
        // touch.
        radial->setScale(0.5f);
        radial->setPercentage(percents[i]);
        radial->setPosition(30.f + 50.f * i, 62.f);
        root->addChild(radial);
        auto* back = ProgressTimer::create(Sprite::create(fixture("stripes.png")));
        back->setType(ProgressTimer::Type::RADIAL);
        back->setReverseDirection(true);
        back->setScale(0.5f);
        back->setPercentage(percents[i]);
        back->setPosition(30.f + 50.f * i, 22.f);
        root->addChild(back);
    }
    zvtest::expectMatchesGolden(zvtest::renderToImage(*root), "progress");
}

// The disc is the stencil and the stripes are the content it cuts. Both sit centred on the clip's
// origin, the disc 48 wide and the stripes 64, so there is content beyond the stencil on every
// side for the mask to hide or, when inverted, to leave.
ClippingNode* discMask(float x, float y, bool inverted, float threshold) {
    auto* clip = ClippingNode::create(Sprite::create(fixture("disc.png")));
    clip->setInverted(inverted);
    clip->setAlphaThreshold(threshold);
    clip->setPosition(x, y);
    clip->addChild(Sprite::create(fixture("stripes.png")));
    return clip;
}

TEST(Golden, PlainAndInvertedMasksWithAlphaThreshold) {
    RefPtr<Node> root = makeRoot();
    root->addChild(discMask(40, 120, false, 1.f));    // every stencil fragment marks: a square
    root->addChild(discMask(120, 120, false, 0.5f));  // only the disc's opaque part
    root->addChild(discMask(40, 40, true, 0.05f));    // inverted: a hole in the stripes
    root->addChild(discMask(120, 40, true, 1.f));     // inverted with the whole quad: nothing
    zvtest::expectMatchesGolden(zvtest::renderToImage(*root), "clipping");
}

// An inner mask has to cut within what the outer one lets through. If it overwrote the outer
// mask's stencil marks, the cover would spill past the disc or the holes would close.
TEST(Golden, NestedMasksInvertedInsidePlain) {
    // As the painting and eating scenes build them: an outer mask shaped by the
    // cover picture, and inside it an inverted mask whose stencil holds the holes.
    RefPtr<Node> root = makeRoot();
    Sprite* cover = Sprite::create(fixture("stripes.png"));
    cover->setAnchorPoint(Vec2::ZERO);
    cover->setScale(2.f);
    auto* outer = ClippingNode::create(Sprite::create(fixture("disc.png")));
    // The disc grows to 48 x 2.5 = 120 units, still smaller than the 128 unit cover, so the
    // outline seen is the disc's and not the cover's edge.
    outer->getStencil()->setScale(2.5f);
    outer->setPosition(80, 80);
    outer->setAlphaThreshold(0.05f);
    auto* inner = ClippingNode::create();
    inner->setInverted(true);
    inner->setAlphaThreshold(0.05f);
    // The stencil is a bare node with no picture of its own, so the holes appear only if its
    // children are drawn into the stencil too.
    Node* holes = Node::create();
    for (const Vec2& p : {Vec2(-20, 10), Vec2(25, -15)}) {
        Sprite* hole = Sprite::create(fixture("hole.png"));
        hole->setPosition(p);
        hole->setRotation(20.f);
        holes->addChild(hole);
    }
    inner->setStencil(holes);
    // The cover hangs from its lower left corner and is 128 wide, so -64 centres it on the masks'
    // shared origin.
    cover->setPosition(-64, -64);
    inner->addChild(cover);
    outer->addChild(inner);
    root->addChild(outer);
    zvtest::expectMatchesGolden(zvtest::renderToImage(*root), "nested_masks");
}

TEST(Golden, RenderTargetSavedAndReloaded) {
    // The target is made before this test's first call to renderToImage, so the renderer is asked
    // for here and the test stops if there is none.
    ASSERT_NE(zvtest::renderer(), nullptr);
    RefPtr<RenderTexture> rt = RenderTexture::create(100, 60);
    ASSERT_TRUE(rt);
    RefPtr<Node> content = Node::create();
    Sprite* a = Sprite::create(fixture("card.png"));
    a->setPosition(30, 30);
    content->addChild(a);
    Sprite* b = Sprite::create(fixture("disc.png"));
    b->setPosition(72, 36);
    content->addChild(b);
    // The drawing has to stand between begin and end to land in the target, and the file is saved
    // only after end.
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(content.get());
    rt->end();
    const std::string path = zvtest::tempDir() + "/target.png";
    ASSERT_TRUE(rt->saveToFile(path));

    // Upright: the card's yellow corner (top-left of the picture) is near the top of the file.
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    ASSERT_EQ(saved.getWidth(), 100);
    ASSERT_EQ(saved.getHeight(), 60);
    // Rows count from the top of the file, so design height 40 of 60 is row 20. The card is
    // centred on the middle height and covers the same rows even in an upside-down file, so only
    // the colour of its corner can tell the two apart.
    const uint8_t* yellow = saved.pixel(15, 60 - 40);  // design (15, 40): inside the yellow block
    EXPECT_GT(yellow[0], 200);
    EXPECT_GT(yellow[1], 180);
    EXPECT_LT(yellow[2], 80);
    // Pixel (2, 2) lies outside both sprites, the card starting at x 10 and the disc at x 48, so
    // its alpha is that of the clear and shows that the file keeps transparency.
    EXPECT_EQ(saved.pixel(2, 2)[3], 0) << "cleared to transparent";

    RefPtr<Node> root = makeRoot();
    Sprite* reloaded = Sprite::create(path);
    // A failed load still gives a sprite, so the placeholder flag is what tells that the file was
    // really read back.
    ASSERT_FALSE(reloaded->isPlaceholder());
    reloaded->setPosition(80, 110);
    root->addChild(reloaded);
    // The target's own sprite, on screen as well.
    rt->setPosition(80, 40);
    root->addChild(rt.get());
    // The same content appears twice, once by way of the file and once straight from the target,
    // so a flip in just one of the two routes shows in the picture.
    zvtest::expectMatchesGolden(zvtest::renderToImage(*root), "render_target");
}

ParticleDefinition fountain() {
    ParticleDefinition d;
    d.textureFileName = fixture("dot.png");
    d.maxParticles = 60;
    d.emissionRate = 60.f;
    d.life = 0.9f;
    d.lifeVariance = 0.3f;
    d.speed = 70.f;
    d.speedVariance = 20.f;
    d.angle = 90.f;
    d.angleVariance = 35.f;
    d.gravity = Vec2(0.f, -90.f);
    d.startSize = 14.f;
    d.startSizeVariance = 4.f;
    d.endSize = 4.f;
    d.startColor = Color4F{1.f, 0.8f, 0.2f, 1.f};
    d.startColorVariance = Color4F{0.f, 0.2f, 0.2f, 0.f};
    d.endColor = Color4F{1.f, 0.2f, 0.4f, 0.2f};
    return d;
}

Image particleShot() {
    // Seeding on each call, before the system exists, makes every shot draw the same random
    // numbers whatever ran earlier. Both particle tests depend on it.
    seedRandom(1234);
    RefPtr<Node> root = makeRoot(Color4B{20, 20, 30, 255});
    ParticleSystem* ps = ParticleSystem::createWithDefinition(fountain());
    ps->setPosition(80, 40);
    root->addChild(ps);
    // No director runs this tree, so the second is stepped by hand in equal slices. Other slices
    // could emit and move the particles differently, and the reference would no longer fit.
    for (int i = 0; i < 60; ++i) ps->update(1.f / 60.f);
    return zvtest::renderToImage(*root);
}

TEST(Golden, ParticlesAfterOneSecondWithAFixedSeed) {
    zvtest::expectMatchesGolden(particleShot(), "particles");
}

TEST(Golden, ScrollViewClipsToItsView) {
    RefPtr<Node> root = makeRoot();
    ScrollView* sv = ScrollView::create(Size(100.f, 40.f));
    sv->setDirection(ScrollView::Direction::HORIZONTAL);
    sv->setContentSize(Size(220.f, 40.f));
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::create(fixture("card.png"));
        s->setPosition(25.f + 45.f * i, 20.f);
        sv->addChild(s);
    }
    // Moved by -30, the cards' centres fall at -5, 40, 85, 130 and 175 in a view 100 wide. The
    // first is cut on the left, the second is whole, the third loses 5 units on the right and the
    // last two must not show.
    sv->setContentOffset(Vec2(-30.f, 0.f));
    sv->setPosition(30, 60);
    root->addChild(sv);
    zvtest::expectMatchesGolden(zvtest::renderToImage(*root), "scroll_view");
}

TEST(Golden, MissingPictureShowsThePlaceholder) {
    RefPtr<Node> root = makeRoot();
    Sprite* s = Sprite::create("no such picture.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), Size(64.f, 64.f));
    s->setPosition(80, 80);
    root->addChild(s);
    zvtest::expectMatchesGolden(zvtest::renderToImage(*root), "missing_picture");
}

// Exact bytes are compared here, with no reference in between, so the slightest change from run to
// run fails. The particle scene serves because it is the one that draws random numbers.
TEST(Golden, SameSceneGivesByteIdenticalPngs) {
    const std::vector<uint8_t> first = particleShot().encodePng();
    const std::vector<uint8_t> second = particleShot().encodePng();
    // Two failed encodings would both be empty and compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
