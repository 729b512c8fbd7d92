// The carrot kitchen and the ice-shape scene place pictures inside others at
// fixed points: carrot pieces that must meet where the knife cuts, liquids and
// pieces inside the two bowls and the kettle, the juice inside each ice mold.
// These tests hold the art to those points.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArtPicture.h"
#include "engine/services/Image.h"

namespace fs = std::filesystem;

namespace {

using arttest::load;
using arttest::Picture;

std::string numbered(const std::string& stem, int n) {
    return stem + std::to_string(n) + ".png";
}

// Places `child` centred at (px, py) in `parent` and counts the child's solid
// pixels that fall where the parent is fully transparent.
int solidPixelsOutside(const Picture& parent, const Picture& child, double px, double py) {
    int outside = 0;
    int ox = static_cast<int>(px - 0.5 * child.w), oy = static_cast<int>(py - 0.5 * child.h);
    for (int y = 0; y < child.h; ++y)
        for (int x = 0; x < child.w; ++x)
            if (child.alpha(x, y) > 128 && parent.alpha(ox + x, oy + y) == 0) ++outside;
    return outside;
}

// Lowest and highest solid row of column x, or {-1, -1}.
std::pair<int, int> solidSpan(const Picture& p, int x) {
    int lo = -1, hi = -1;
    for (int y = 0; y < p.h; ++y)
        if (p.alpha(x, y) > 128) {
            if (lo < 0) lo = y;
            hi = y;
        }
    return {lo, hi};
}

struct Point {
    double x, y;
};

// The kitchen's cut points: the carrot pieces are centred on them.
constexpr Point kCutPoint[3] = {{187, 617}, {296, 629}, {401, 635}};

}  // namespace

TEST(KitchenArtFit, CarrotPiecesMeetAtTheCutsOnOneAxis) {
    Picture piece[3] = {load("carrot_1.png"), load("carrot_2.png"), load("carrot_3.png")};
    for (auto& p : piece) ASSERT_TRUE(p);
    for (int i = 0; i < 2; ++i) {
        const Picture &left = piece[i], &right = piece[i + 1];
        double leftEdge = kCutPoint[i].x + left.w / 2.0,
               rightEdge = kCutPoint[i + 1].x - right.w / 2.0;
        EXPECT_NEAR(leftEdge, rightEdge, 1)
            << "pieces " << i + 1 << " and " << i + 2 << " leave a gap or overlap";
        // The body's top and bottom on both sides of the cut, in screen units.
        auto l = solidSpan(left, left.w - 1), r = solidSpan(right, 0);
        ASSERT_GE(l.first, 0);
        ASSERT_GE(r.first, 0);
        double lBase = kCutPoint[i].y - left.h / 2.0, rBase = kCutPoint[i + 1].y - right.h / 2.0;
        EXPECT_NEAR(lBase + l.first, rBase + r.first, 3) << "the carrot steps at cut " << i + 1;
        EXPECT_NEAR(lBase + l.second, rBase + r.second, 3) << "the carrot steps at cut " << i + 1;
    }
}

TEST(KitchenArtFit, BowlContentsStayInsideTheirBowls) {
    struct Case {
        const char* bowl;
        const char* child;
        Point at;
    };
    const Case cases[] = {
        {"Level_2_Bowl.png", "bowl_carrot.png", {135, 115}},
        {"Level_2_Bowl.png", "Level_2_Bowl_Woter.png", {130, 108}},
        {"Level_2_Bowl.png", "bowl_blender_layer_1.png", {128, 100}},
        {"Level_2_Bowl.png", "bowl_blender_layer_3.png", {128, 100}},
        {"Level_2_Bowl.png", "bowl_blender_layer_5.png", {128, 100}},
        // After blending the bowl's liquid shows the last blend layer at its own place.
        {"Level_2_Bowl.png", "bowl_blender_layer_5.png", {130, 108}},
        {"Grill_Bowl.png", "grill_bowl_layer.png", {145, 89}},
        {"Grill_Bowl.png", "orange_layer.png", {148, 78}},
        {"Grill_Bowl.png", "lemon_layer.png", {148, 119}},
        {"Grill_Bowl.png", "suger_spone.png", {133, 123}},
        {"Grill_Bowl.png", "last_layer_1.png", {145, 106}},
        {"Grill_Bowl.png", "last_layer_3.png", {145, 106}},
        {"kitli_back.png", "kitli_water.png", {132, 114}},
    };
    for (auto& c : cases) {
        Picture bowl = load(c.bowl), child = load(c.child);
        ASSERT_TRUE(bowl && child);
        // Allow the odd anti-aliased pixel where an edge meets the bowl's outline.
        EXPECT_LE(solidPixelsOutside(bowl, child, c.at.x, c.at.y), 12)
            << c.child << " spills out of " << c.bowl;
    }
}

TEST(KitchenArtFit, FrontPartsMatchTheirBacks) {
    // A rim is laid over its bowl at the bowl's own centre, so it has the bowl's size.
    for (auto [back, front] : {std::pair{"Level_2_Bowl.png", "Level_2_Bowl_up.png"},
                               std::pair{"Grill_Bowl.png", "Grill_Bowl_up.png"},
                               std::pair{"Woter_Tub.png", "Woter_Tub_Btn_1.png"},
                               std::pair{"Woter_Tub.png", "Woter_Tub_Btn_2.png"}}) {
        Picture b = load(back), f = load(front);
        EXPECT_EQ(b.w, f.w) << front;
        EXPECT_EQ(b.h, f.h) << front;
    }
    // The kettle's front lies at (135, 95) with its lower left on the kettle's,
    // so the spout's tip, where the pouring stream hangs, is at (7, 187).
    Picture back = load("kitli_back.png"), front = load("kitli.png");
    ASSERT_TRUE(back && front);
    EXPECT_NEAR(135 - front.w / 2.0, 0, 1);
    EXPECT_NEAR(95 - front.h / 2.0, 0, 1);
    bool tip = false;
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -6; dy <= 6; ++dy) tip = tip || front.alpha(7 + dx, 187 + dy) > 128;
    EXPECT_TRUE(tip) << "no spout at (7, 187)";
    // The blender's shaft runs into its blade guard at (70, 32).
    Picture blender = load("blender_1.png"), blade = load("Blander_Down_Part.png");
    ASSERT_TRUE(blender && blade);
    EXPECT_GT(blender.alpha(70, 32 + blade.h / 2 - 4), 128)
        << "the shaft stops above the blade guard";
}

TEST(KitchenArtFit, EachIceShapeFillsItsMoldAndFreezesInPlace) {
    // Mold offsets of the freezing scene, and the centre of the stick where the
    // chocolate scene lays the frozen shape.
    constexpr Point kShapeOffset[5] = {{}, {98, 348}, {97, 361}, {103, 346}, {108, 331}};
    constexpr Point kStickCentre[5] = {{}, {90, 238}, {100, 238}, {110, 238}, {100, 228}};
    for (int n = 1; n <= 4; ++n) {
        Picture stick = load(numbered("Stick_", n)), mold = load(numbered("Stick_up_", n));
        Picture fill = load(numbered("Ice_Shape_", n)),
                frozen = load(numbered("Ice_Shape_Change_", n));
        ASSERT_TRUE(stick && mold && fill && frozen);
        EXPECT_NEAR(stick.w / 2.0, kStickCentre[n].x, 0.5) << "stick " << n;
        EXPECT_NEAR(stick.h / 2.0, kStickCentre[n].y, 0.5) << "stick " << n;
        for (const Picture* same : {&mold, &frozen}) {
            EXPECT_EQ(same->w, stick.w) << "shape " << n;
            EXPECT_EQ(same->h, stick.h) << "shape " << n;
        }
        EXPECT_EQ(solidPixelsOutside(mold, fill, kShapeOffset[n].x, kShapeOffset[n].y), 0)
            << "juice " << n << " spills out of its mold";
        // The frozen candy covers where the juice was, so the swap does not jump.
        int ox = static_cast<int>(kShapeOffset[n].x - fill.w / 2.0),
            oy = static_cast<int>(kShapeOffset[n].y - fill.h / 2.0);
        int bare = 0;
        for (int y = 0; y < fill.h; ++y)
            for (int x = 0; x < fill.w; ++x)
                if (fill.alpha(x, y) > 128 && frozen.alpha(ox + x, oy + y) < 128) ++bare;
        EXPECT_EQ(bare, 0) << "frozen shape " << n << " does not cover its juice";
        // The stick reaches into the shape, or the candy would float off it.
        EXPECT_GT(stick.alpha(static_cast<int>(kShapeOffset[n].x),
                              static_cast<int>(kShapeOffset[n].y - fill.h / 2.0 + 20)),
                  128)
            << "stick " << n << " does not reach its shape";
    }
}
