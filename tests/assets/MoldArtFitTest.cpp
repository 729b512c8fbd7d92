// The layered mold's pictures are placed by raw points in the mold back and
// its layer sprites: the layers must fill the mold's hollow and only it, each
// layer's toppings must rest inside the band that layer fills, the stream and
// the stick must come in through the open top, and the flowers must fit the
// points where they stand on the board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArtPicture.h"
#include "engine/services/Image.h"
#include "game/scenes/fruit/Candy_View_3_Tables.h"

namespace fs = std::filesystem;
using namespace candy3;

namespace {

using arttest::load;
using arttest::Picture;

std::string n(const char* stem, int a) { return std::string(stem) + std::to_string(a) + ".png"; }
std::string layer(int s, int flv, bool frozen = false) {
    return "Progress_Flv_" + std::to_string(s) + "_" + std::to_string(flv) + (frozen ? "_1" : "") + ".png";
}
std::string flower(int f, int k) { return "flower_main_" + std::to_string(f) + "_" + std::to_string(k) + ".png"; }

// The lower-left corner of a layer sprite (anchor at its centre) in the mold back.
zv::Vec2 layerOrigin(int s, const Picture& layerPic) {
    return Layer_Pos(s) - zv::Vec2(layerPic.w / 2.f, layerPic.h / 2.f);
}

bool solidAround(const Picture& p, zv::Vec2 at, int margin) {
    const int x = int(at.x), y = int(at.y);
    return p.alpha(x, y) > 128 && p.alpha(x - margin, y) > 128 && p.alpha(x + margin, y) > 128 &&
           p.alpha(x, y - margin) > 128 && p.alpha(x, y + margin) > 128;
}

}  // namespace

TEST(MoldArtFit, PartsOfAShapeShareItsSize) {
    // The mold back turns into the unmolded candy and the layers into their
    // frozen forms by a change of picture, so each pair must match.
    for (int s = 1; s <= kShapes; ++s) {
        Picture back = load(n("mold_back_", s)), front = load(n("mold_", s)), candy = load(n("mold_back_1_", s));
        ASSERT_TRUE(back && front && candy);
        EXPECT_EQ(front.w, back.w) << s;
        EXPECT_EQ(front.h, back.h) << s;
        EXPECT_EQ(candy.w, back.w) << s;
        EXPECT_EQ(candy.h, back.h) << s;
        for (int i = 1; i <= 12; ++i) {
            Picture fill = load(layer(s, i)), frozen = load(layer(s, i, true));
            EXPECT_EQ(frozen.w, fill.w) << s << "/" << i;
            EXPECT_EQ(frozen.h, fill.h) << s << "/" << i;
        }
    }
}

TEST(MoldArtFit, LayersFillTheHollowAndOnlyIt) {
    for (int s = 1; s <= kShapes; ++s) {
        Picture back = load(n("mold_back_", s)), front = load(n("mold_", s)), fill = load(layer(s, 1));
        ASSERT_TRUE(back && front && fill);
        const zv::Vec2 o = layerOrigin(s, fill);
        int solid = 0, outsideBack = 0, underRim = 0, gaps = 0;
        for (int y = 0; y < fill.h; ++y)
            for (int x = 0; x < fill.w; ++x) {
                const int mx = int(o.x) + x, my = int(o.y) + y;
                if (fill.alpha(x, y) > 128) {
                    ++solid;
                    if (back.alpha(mx, my) == 0) ++outsideBack;
                    if (front.alpha(mx, my) > 200) ++underRim;
                } else if (front.alpha(mx, my) == 0 && back.alpha(mx, my) > 0) {
                    ++gaps;  // the hollow shows through the front but no candy fills it
                }
            }
        ASSERT_GT(solid, 0);
        EXPECT_EQ(outsideBack, 0) << "shape " << s << ": the layer spills out of the mold";
        EXPECT_LT(underRim, solid / 25) << "shape " << s << ": the front hides the layer";
        EXPECT_LT(gaps, solid / 50) << "shape " << s << ": the layer leaves the hollow bare";
    }
}

TEST(MoldArtFit, EachFillShareHoldsCandy) {
    // The pours stop at 30 %, 50 % and 100 % of the layer's height; every band must be
    // a real part of the candy, not a sliver.
    for (int s = 1; s <= kShapes; ++s) {
        Picture fill = load(layer(s, 1));
        ASSERT_TRUE(fill);
        int band[3] = {0, 0, 0};
        for (int y = 0; y < fill.h; ++y)
            for (int x = 0; x < fill.w; ++x)
                if (fill.alpha(x, y) > 128) ++band[y < 0.3 * fill.h ? 0 : y < 0.5 * fill.h ? 1 : 2];
        const int all = band[0] + band[1] + band[2];
        for (int b = 0; b < 3; ++b) EXPECT_GT(band[b], all / 10) << "shape " << s << ", band " << b + 1;
    }
}

TEST(MoldArtFit, ToppingsRestInsideTheirLayersBand) {
    // Fruit lies in the first pour (below 30 %), flowers above it, candies above
    // two thirds, where the finished treat's bands (a third each) show them too.
    struct Band { int layer, count; double lo, hi; };
    const Band bands[] = {{1, kFruitPieces, 0.0, 0.3}, {2, kMaxFlowers, 0.3, 0.67}, {3, kCandyPieces, 0.67, 1.0}};
    for (int s = 1; s <= kShapes; ++s) {
        Picture fill = load(layer(s, 1));
        ASSERT_TRUE(fill);
        for (const Band& b : bands)
            for (int k = 1; k <= b.count; ++k) {
                const zv::Vec2 p = Topping_Pos(b.layer, s, k);
                EXPECT_TRUE(solidAround(fill, p, 12)) << "shape " << s << ", layer " << b.layer << ", topping " << k
                                                      << " rests outside the candy";
                EXPECT_GE(p.y, b.lo * fill.h - 2) << "shape " << s << ", layer " << b.layer << ", topping " << k;
                EXPECT_LE(p.y, b.hi * fill.h + 2) << "shape " << s << ", layer " << b.layer << ", topping " << k;
            }
    }
}

TEST(MoldArtFit, StreamAndStickComeInThroughTheOpenTop) {
    for (int s = 1; s <= kShapes; ++s) {
        Picture back = load(n("mold_back_", s)), front = load(n("mold_", s)), fill = load(layer(s, 1));
        Picture stream = load("Flv_1_1.png");
        ASSERT_TRUE(back && front && fill && stream);
        const int hollowTop = int(layerOrigin(s, fill).y) + fill.h;
        // The stream hangs by (0.2, 1.0) from its point: every column of it is open
        // from the hollow's top to the mold's top edge.
        const int left = int(Stream_Pos(s).x - 0.2f * stream.w);
        for (int x = 0; x < stream.w; ++x)
            for (int y = hollowTop - 10; y < front.h; y += 4)
                EXPECT_LT(front.alpha(left + x, y), 40) << "shape " << s << ": the stream runs into the rim";
        // It reaches into the first pour, so the flavour meets it.
        EXPECT_LT(Stream_Pos(s).y - stream.h, layerOrigin(s, fill).y + 0.3f * fill.h) << s;
        // The stick stands in the same opening, its foot inside the candy.
        const int sx = int(Stick_Pos(s).x);
        for (int dx : {-18, 0, 18}) EXPECT_LT(front.alpha(sx + dx, front.h - 3), 40) << "shape " << s;
        EXPECT_LT(Stick_Pos(s).y, hollowTop) << s;
        EXPECT_GT(fill.alpha(int(Stick_Pos(s).x - layerOrigin(s, fill).x), fill.h - 8), 128) << s;
    }
}

TEST(MoldArtFit, PourStreamStartsAtTheTiltedBottlesSpout) {
    // The bottle pours at S(206, 654) as in the flavour scene, whose spout lands at
    // (305, 663); the mold stands at S(320, 370) while it is filled.
    for (int s = 1; s <= kShapes; ++s) {
        Picture back = load(n("mold_back_", s));
        ASSERT_TRUE(back);
        EXPECT_NEAR(320 - back.w / 2.0 + Stream_Pos(s).x, 305, 4) << s;
        EXPECT_NEAR(370 - back.h / 2.0 + Stream_Pos(s).y, 663, 4) << s;
    }
}

TEST(MoldArtFit, MoldsFitThePanel) {
    // At 0.6 in the 315-high scroll view, centred at y 160.
    for (int s = 1; s <= kShapes; ++s) {
        Picture front = load(n("mold_", s));
        EXPECT_LE(160 + 0.6 * front.h / 2, 315) << s;
        EXPECT_GE(160 - 0.6 * front.h / 2, 0) << s;
    }
}

TEST(MoldArtFit, SmallFlowersPeekOutOrSitOnTheirBigFlower) {
    for (int f = 1; f <= kFlowerKinds; ++f) {
        Picture big = load(flower(f, 0));
        ASSERT_TRUE(big);
        const zv::Vec2 c = Flower_Pos(f, 0);
        for (int k = 1; k <= Flower_Count(f); ++k) {
            Picture small = load(flower(f, k));
            ASSERT_TRUE(small);
            EXPECT_GE(small.w, 70) << "flower " << f << "_" << k << " is too small to tap";
            // The small flower's pixels in the big part's space.
            const zv::Vec2 o = Flower_Pos(f, k) - c + zv::Vec2(big.w / 2.f - small.w / 2.f, big.h / 2.f - small.h / 2.f);
            int solid = 0, covered = 0;
            for (int y = 0; y < small.h; ++y)
                for (int x = 0; x < small.w; ++x)
                    if (small.alpha(x, y) > 128) {
                        ++solid;
                        if (big.alpha(int(o.x) + x, int(o.y) + y) > 128) ++covered;
                    }
            if (bigFlowerBelow(f)) {
                EXPECT_GT(covered, solid / 5) << "flower " << f << "_" << k << " does not sit on its bed";
            } else {
                EXPECT_LT(covered, solid * 6 / 10) << "flower " << f << "_" << k << " hides behind the big one";
            }
            EXPECT_GE(Flower_Pos(f, k).x - small.w / 2.0, 0) << f << "_" << k;
            EXPECT_LE(Flower_Pos(f, k).x + small.w / 2.0, 640) << f << "_" << k;
        }
    }
}

TEST(MoldArtFit, StickStandsInTheCandyAndPokesOutOfTheMold) {
    if (!fs::exists(fs::path(ZV_ASSET_DIR) / "Level_3_Stick_1.png"))
        GTEST_SKIP() << "the watermelon scene's sticks are not built yet";
    for (int t = 1; t <= 10; ++t) {
        Picture stick = load("Level_3_Stick_" + std::to_string(t) + ".png");
        ASSERT_TRUE(stick);
        for (int s = 1; s <= kShapes; ++s) {
            Picture back = load(n("mold_back_", s)), fill = load(layer(s, 1));
            ASSERT_TRUE(back && fill);
            const float hollowTop = layerOrigin(s, fill).y + fill.h;
            // Centred at the stick point: its foot is in the candy, its end above the mold.
            EXPECT_LT(Stick_Pos(s).y - stick.h / 2.f, hollowTop - 40) << "stick " << t << ", shape " << s;
            EXPECT_GT(Stick_Pos(s).y + stick.h / 2.f, back.h + 40) << "stick " << t << ", shape " << s;
        }
    }
}
