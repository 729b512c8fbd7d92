// The fruit scene places its pictures by its tables; these tests check that
// the art was drawn to those numbers: slices that join into the whole fruit
// where the scene puts them, the knife's edge on the cut line, pieces inside
// the bowl, the mold and the frozen candy, the small mold hidden by the
// fridge door, and the frost over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "ArtPicture.h"
#include "engine/services/Image.h"
#include "game/scenes/fruit/FruteTables.h"

namespace fs = std::filesystem;
using K = Frute_View_Layout;
using namespace frute_tables;

namespace {

using arttest::load;
using arttest::Picture;

std::string n1(const char* stem, int a) { return stem + std::to_string(a) + ".png"; }
std::string n2(const char* stem, int a, int b) { return stem + std::to_string(a) + "_" + std::to_string(b) + ".png"; }

// Where a child's solid pixels land when it is centred at (px, py) in its
// parent at `scale`: how many fall on solid parent pixels and how many not.
struct Overlap {
    int inside = 0, outside = 0;
};
Overlap overlap(const Picture& parent, const Picture& child, double px, double py, double scale = 1.0,
                int parentSolid = 1) {
    Overlap o;
    for (int y = 0; y < child.h; ++y)
        for (int x = 0; x < child.w; ++x) {
            if (child.alpha(x, y) <= 128) continue;
            const double X = px + (x + 0.5 - child.w / 2.0) * scale, Y = py + (y + 0.5 - child.h / 2.0) * scale;
            if (parent.alpha(int(std::floor(X)), int(std::floor(Y))) >= parentSolid) ++o.inside;
            else ++o.outside;
        }
    return o;
}

}  // namespace

TEST(FruteArt, EveryFruitHasItsSlicesAndNoMore) {
    for (int F = 1; F <= kFruitCount; ++F) {
        for (int j = 1; j <= fruit(F)->pieceCount; ++j)
            EXPECT_TRUE(fs::exists(fs::path(ZV_ASSET_DIR) / n2("Frute_", F, j))) << n2("Frute_", F, j);
        EXPECT_FALSE(fs::exists(fs::path(ZV_ASSET_DIR) / n2("Frute_", F, fruit(F)->pieceCount + 1)))
            << "fruit " << F << " has a slice the scene never shows";
    }
}

TEST(FruteArt, NeighbouringSlicesMeetAtTheirPlacesAndJoinIntoOneFruit) {
    for (int F = 1; F <= kFruitCount; ++F) {
        const FruitRow& row = *fruit(F);
        for (int j = 0; j + 1 < row.pieceCount; ++j) {
            Picture a = load(n2("Frute_", F, j + 1)), b = load(n2("Frute_", F, j + 2));
            ASSERT_TRUE(a && b);
            // The cut point is half a slice's width right of its centre: the seam.
            const double cut = row.dx[j] + a.w / 2.0, nextLeft = row.dx[j + 1] - b.w / 2.0;
            EXPECT_NEAR(cut, nextLeft, 0.5) << "fruit " << F << ": slices " << j + 1 << " and " << j + 2
                                            << " do not meet at the cut point";
            ASSERT_EQ(a.h, b.h) << "fruit " << F;
            // Along the seam the two edges show the same outline: row r of slice
            // j + 1 stands beside row r + (y[j] − y[j+1]) of slice j + 2.
            const int shift = int(row.y[j] - row.y[j + 1]);
            int solid = 0, mismatched = 0;
            for (int r = 0; r < a.h; ++r) {
                const bool sa = a.alpha(a.w - 1, r) > 128, sb = b.alpha(0, r + shift) > 128;
                solid += sa;
                mismatched += sa != sb;
            }
            EXPECT_GE(solid, 30) << "fruit " << F << ": the seam " << j + 1 << " runs past the fruit";
            // (a few rows differ where the outline is smoothed)
            EXPECT_LE(mismatched, 6) << "fruit " << F << ": slices " << j + 1 << " and " << j + 2
                                     << " are not cut from one drawing";
        }
    }
}

TEST(FruteArt, CutLineCoversTheSeamAndTheKnifeEdgeRunsDownIt) {
    Picture line = load("cut_line.png"), knife = load("knife.png");
    ASSERT_TRUE(line && knife);
    // The line is centred at the next slice's height and must cover the seam's
    // whole solid stretch on both sides.
    for (int F = 1; F <= kFruitCount; ++F) {
        const FruitRow& row = *fruit(F);
        for (int j = 0; j + 1 < row.pieceCount; ++j) {
            Picture a = load(n2("Frute_", F, j + 1));
            int lo = a.h, hi = -1;
            for (int r = 0; r < a.h; ++r)
                if (a.alpha(a.w - 1, r) > 128) lo = std::min(lo, r), hi = std::max(hi, r);
            // Row r of slice j + 1 is at screen y[j] − h/2 + r; the line spans y[j+1] ± line.h/2.
            const double top = row.y[j] - a.h / 2.0 + hi, bottom = row.y[j] - a.h / 2.0 + lo;
            EXPECT_LE(top, row.y[j + 1] + line.h / 2.0) << "fruit " << F << " seam " << j + 1;
            EXPECT_GE(bottom, row.y[j + 1] - line.h / 2.0) << "fruit " << F << " seam " << j + 1;
        }
    }
    // The knife stands 50 right of the cut point: its leftmost solid column (the
    // cutting edge) runs just right of the line (half its width), not over it.
    int edge = knife.w;
    for (int y = 0; y < knife.h * 2 / 5; ++y)  // the blade, below the bolster
        for (int x = 0; x < knife.w; ++x)
            if (knife.alpha(x, y) > 128) edge = std::min(edge, x);
    const double cutX = knife.w / 2.0 - K::kKnifeOffset;
    EXPECT_GE(edge, cutX + line.w / 2.0 - 1) << "the blade hides the cut line";
    EXPECT_LE(edge, cutX + line.w / 2.0 + 6) << "the blade misses the cut line";
}

TEST(FruteArt, PiecesSitInsideThePouringBowl) {
    Picture back = load("bowl_Back.png"), front = load("bowl_up.png");
    ASSERT_TRUE(back && front);
    EXPECT_EQ(front.w, back.w);
    EXPECT_EQ(front.h, back.h);
    EXPECT_NEAR(back.w / 2.0, K::kBowlUpX, 1);
    EXPECT_NEAR(back.h / 2.0, K::kBowlUpY, 1);
    for (int F = 1; F <= kFruitCount; ++F) {
        Picture piece = load(n1("Cut_Glass_Frute_", F));
        ASSERT_TRUE(piece);
        for (const Pt& p : kBowlPieces) {
            // Nothing of the piece hangs outside the bowl's sides or below it.
            EXPECT_GE(p.x - piece.w / 2.0, 0) << F;
            EXPECT_LE(p.x + piece.w / 2.0, back.w) << F;
            // Its bottom rests in the bowl (behind the front wall or on the inside), not above the rim.
            EXPECT_GT(back.alpha(int(p.x), int(p.y - piece.h / 2.0 + 6)), 128) << "fruit " << F << " piece at "
                                                                             << p.x << "," << p.y;
            Overlap o = overlap(back, piece, p.x, p.y);
            EXPECT_GT(o.inside, 2 * o.outside) << "fruit " << F << ": the piece mostly sticks out of the bowl";
        }
    }
}

TEST(FruteArt, PiecesLandInsideTheMoldCavity) {
    Picture mold = load("Candy_1_mold.png"), fill = load("Mode_Flv_1.png");
    ASSERT_TRUE(mold && fill);
    for (int F = 1; F <= kFruitCount; ++F) {
        Picture piece = load(n1("Cut_Glass_Frute_", F));
        ASSERT_TRUE(piece);
        for (int b = 0; b < kRows; ++b)
            for (const Pt& p : kMoldRows[b]) {
                EXPECT_EQ(overlap(mold, piece, p.x, p.y, K::kPieceScale).outside, 0) << "fruit " << F;
                // In the fill's coordinates (centred at (115, 180) in the mold): in the flavour.
                const double fx = p.x - (K::kFillX - fill.w / 2.0), fy = p.y - (K::kFillY - fill.h / 2.0);
                Overlap o = overlap(fill, piece, fx, fy, K::kPieceScale);
                EXPECT_GE(o.inside, 9 * o.outside) << "fruit " << F << " row " << b + 1 << " at " << p.x << "," << p.y;
            }
    }
}

TEST(FruteArt, FrozenPiecesLieInTheFrozenFlavour) {
    Picture cap = load("Candy_cap_up.png");
    ASSERT_TRUE(cap);
    for (int flavour = 1; flavour <= 12; ++flavour) {
        Picture body = load(n1("Mode_up_flv_", flavour));
        ASSERT_TRUE(body);
        EXPECT_EQ(body.w, cap.w);
        EXPECT_EQ(body.h, cap.h);
        EXPECT_NEAR(cap.w / 2.0, K::kFlavourX, 1);
        EXPECT_NEAR(cap.h / 2.0, K::kFlavourY, 1);
        for (int F = 1; F <= kFruitCount; ++F) {
            Picture piece = load(n1("Cut_Glass_Frute_", F));
            for (int b = 0; b < kRows; ++b)
                for (const Pt& p : kTreatRows[b])
                    EXPECT_EQ(overlap(body, piece, p.x, p.y, K::kPieceScale).outside, 0)
                        << "fruit " << F << " row " << b + 1 << " sticks out of flavour " << flavour;
        }
    }
    // The cap, drawn in front, leaves the pieces to be seen.
    for (int b = 0; b < kRows; ++b)
        for (const Pt& p : kTreatRows[b]) EXPECT_LT(cap.alpha(int(p.x), int(p.y)), 200) << p.x << "," << p.y;
}

TEST(FruteArt, ClosedDoorHidesTheSmallMoldAndTheFrostCoversTheDoor) {
    Picture fridge = load("friz.png"), door = load("Friz_Door.png"), mold = load("Candy_1_mold.png");
    Picture cap = load("Candy_cap_up.png");
    Picture frost1 = load("Friz_Door_Fream_1.png"), frost2 = load("Friz_Door_Fream_2.png");
    ASSERT_TRUE(fridge && door && mold && cap && frost1 && frost2);
    // In the door's own space (lower left at (358 − w/2, 535)): the mold and the
    // frozen candy, shrunk to 0.3 at (329, 698), must be behind opaque door.
    const double dx = K::kFridgeX - door.w / 2.0, dy = K::kDoorY;
    for (const Picture* p : {&mold, &cap}) {
        Overlap o = overlap(door, *p, K::kCandyX - dx, K::kCandyY - dy, K::kCandySmall, 250);
        EXPECT_EQ(o.outside, 0) << "something small shows past the closed door";
    }
    // ... and stand in the fridge, not in the air around it.
    const double fx = K::kFridgeX - fridge.w / 2.0, fy = K::kFridgeY - fridge.h / 2.0;
    EXPECT_EQ(overlap(fridge, mold, K::kCandyX - fx, K::kCandyY - fy, K::kCandySmall, 250).outside, 0);
    // The door closes the compartment: its bottom edge and top inside the fridge.
    EXPECT_GE(dy, fy);
    EXPECT_LE(dy + door.h, fy + fridge.h);
    // Both frost frames, centred at (358, 695), cover the closed door.
    for (const Picture* f : {&frost1, &frost2}) {
        EXPECT_GE(f->w, door.w);
        EXPECT_LE(K::kFridgeY - f->h / 2.0, dy + 2);
        EXPECT_GE(K::kFridgeY + f->h / 2.0, dy + door.h - 2);
    }
}

TEST(FruteArt, PanelIconsFillTheScrollRow) {
    Picture panel = load("Frute_Penal.png");
    ASSERT_TRUE(panel);
    for (int F = 1; F <= kFruitCount; ++F) {
        Picture icon = load(n1("Frute_Penal_", F));
        ASSERT_TRUE(icon);
        // Icons stand at y 50 of a row as high as icon 1: they must be 100 high.
        EXPECT_EQ(icon.h, 2 * K::kIconY) << F;
        EXPECT_GE(icon.w, 80) << "icon " << F << " is too small to tap";
        EXPECT_LE(K::kScrollY + icon.h, panel.h) << "icon " << F << " sticks out of the panel";
    }
    EXPECT_GE(panel.w - 40, 3 * (100 + K::kIconGap)) << "the window shows fewer than three fruits";
}

TEST(FruteArt, ParkedBowlsStandApartAndSwappedPicturesKeepTheirSize) {
    Picture first = load("Dummy_Bowl_1.png");
    ASSERT_TRUE(first);
    EXPECT_LT(first.w, K::kSlotX[2] - K::kSlotX[1]) << "neighbouring parked bowls overlap";
    for (int F = 2; F <= kFruitCount; ++F) {
        Picture bowl = load(n1("Dummy_Bowl_", F)), piece = load(n1("Cut_Glass_Frute_", F));
        Picture piece1 = load("Cut_Glass_Frute_1.png");
        EXPECT_EQ(bowl.w, first.w);
        EXPECT_EQ(bowl.h, first.h);
        EXPECT_EQ(piece.w, piece1.w);
        EXPECT_EQ(piece.h, piece1.h);
    }
}
