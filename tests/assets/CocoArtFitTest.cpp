// The chocolate scene lays its pictures over each other at fixed points: the
// layers and pieces inside the pot's opening, the spoon's head where its hit
// box is, the melted chocolate inside the bowl, and a coat over the end of each
// treat that goes under the chocolate. These tests put the built pictures where
// the scene puts them and look at the pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArtPicture.h"
#include "engine/services/Image.h"

namespace fs = std::filesystem;

namespace {

using arttest::Picture;

bool built(const std::string& name) { return fs::exists(fs::path(ZV_ASSET_DIR) / name); }

using arttest::load;

std::string num(const char* format, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Scene places (640 x 1136, no long-screen offset).
constexpr double kPotX = 320, kPotY = 325;
constexpr double kBowlX = 320, kBowlY = 365;
constexpr double kPieceLandY = 300, kPieceFirstX = 220, kPieceStep = 35;
constexpr double kSpoonTipDX = -30, kSpoonTipDY = -40;   // tip box from the spoon's place
constexpr double kSpoonHeadX = 45, kSpoonHeadY = 45;     // spoon top in the spoon

// Screen point -> node space of a picture centred at (cx, cy).
int localX(const Picture& p, double cx, double x) { return static_cast<int>(x - (cx - p.w / 2.0)); }
int localY(const Picture& p, double cy, double y) { return static_cast<int>(y - (cy - p.h / 2.0)); }

}  // namespace

TEST(CocoArtFit, PicturesThatReplaceEachOtherKeepOneSize) {
    // The bar, the pot layers and the bowl chocolate change picture in place.
    Picture pot = load("Choko_pot.png"), potFront = load("Choko_pot_up.png");
    Picture bowl = load("Choko_bowl.png"), bowlFront = load("Choko_bowl_up.png");
    Picture bar = load("chock_Stick_1_3.png");
    ASSERT_TRUE(pot && potFront && bowl && bowlFront && bar);
    EXPECT_EQ(potFront.w, pot.w);
    EXPECT_EQ(potFront.h, pot.h);
    EXPECT_EQ(bowlFront.w, bowl.w);
    EXPECT_EQ(bowlFront.h, bowl.h);
    for (int i = 1; i <= 10; ++i) {
        for (int left = 0; left <= 3; ++left) {
            Picture b = load(num("chock_Stick_%d_%d.png", i, left));
            EXPECT_EQ(b.w, bar.w) << i << "/" << left;
            EXPECT_EQ(b.h, bar.h) << i << "/" << left;
        }
        for (int j = 1; j <= 6; ++j) {
            Picture layer = load(num("Pot_Chock_%d_%d.png", i, j));
            EXPECT_EQ(layer.w, pot.w) << i << "/" << j;
            EXPECT_EQ(layer.h, pot.h) << i << "/" << j;
        }
        for (const char* f : {"Bowl_Layer_%d.png", "Bowl_Layer_up_%d.png"}) {
            Picture layer = load(num(f, i));
            EXPECT_EQ(layer.w, bowl.w) << num(f, i);
            EXPECT_EQ(layer.h, bowl.h) << num(f, i);
        }
    }
    // A coat changes colour when a chocolate is picked, never size.
    struct Coat { const char* format; int shapes; };
    for (Coat c : {Coat{"Choko_Cream_%d.png", 0}, Coat{"Choko_Cream_level_2_%d_%d.png", 4},
                   Coat{"Choko_Cream_level_3_%d_%d.png", 3}}) {
        for (int s = 1; s <= (c.shapes ? c.shapes : 1); ++s) {
            Picture first = c.shapes ? load(num(c.format, s, 1)) : load(num(c.format, 1));
            for (int i = 2; i <= 10; ++i) {
                Picture other = c.shapes ? load(num(c.format, s, i)) : load(num(c.format, i));
                EXPECT_EQ(other.w, first.w) << c.format << " " << s << "/" << i;
                EXPECT_EQ(other.h, first.h) << c.format << " " << s << "/" << i;
            }
        }
    }
}

TEST(CocoArtFit, ChocolateStaysInsideThePotAndBowl) {
    Picture pot = load("Choko_pot.png"), bowl = load("Choko_bowl.png");
    ASSERT_TRUE(pot && bowl);
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 6; ++j) {
            Picture layer = load(num("Pot_Chock_%d_%d.png", i, j));
            int outside = 0;
            for (int y = 0; y < layer.h; ++y)
                for (int x = 0; x < layer.w; ++x)
                    if (layer.alpha(x, y) > 128 && pot.alpha(x, y) == 0) ++outside;
            EXPECT_EQ(outside, 0) << "pot layer " << i << "/" << j << " spills out of the pot";
        }
        for (const char* f : {"Bowl_Layer_%d.png", "Bowl_Layer_up_%d.png"}) {
            Picture layer = load(num(f, i));
            int outside = 0;
            for (int y = 0; y < layer.h; ++y)
                for (int x = 0; x < layer.w; ++x)
                    if (layer.alpha(x, y) > 128 && bowl.alpha(x, y) == 0) ++outside;
            EXPECT_EQ(outside, 0) << num(f, i) << " spills out of the bowl";
        }
    }
}

TEST(CocoArtFit, PiecesAndSpoonGoIntoThePotsOpening) {
    Picture pot = load("Choko_pot.png"), front = load("Choko_pot_up.png");
    Picture spoon = load("Choko_Spoon.png");
    ASSERT_TRUE(pot && front && spoon);
    // Open: the pot is drawn there but its front lip is not.
    auto open = [&](double x, double y) {
        int lx = localX(pot, kPotX, x), ly = localY(pot, kPotY, y);
        return pot.alpha(lx, ly) > 0 && front.alpha(lx, ly) == 0;
    };
    for (int k = 1; k <= 6; ++k)
        EXPECT_TRUE(open(kPieceFirstX + kPieceStep * (k - 1), kPieceLandY)) << "piece " << k << " lands outside the opening";
    // The mouth rectangle the spoon's head dims in: (pot x − 100, pot y), 200 x 50.
    for (double x : {kPotX - 100, kPotX, kPotX + 100})
        for (double y : {kPotY, kPotY + 25, kPotY + 50}) EXPECT_TRUE(open(x, y)) << x << "," << y;
    // The spoon's head is its tip: the tip box stands 30 left of and 40 below the spoon's place.
    EXPECT_NEAR(kSpoonHeadX - spoon.w / 2.0, kSpoonTipDX, 6);
    EXPECT_NEAR(kSpoonHeadY - spoon.h / 2.0, kSpoonTipDY, 6);
    // Held as low as stirring allows (spoon at y 350, x 300..480), the head is in the opening.
    for (double sx : {300.0, 390.0, 480.0})
        EXPECT_TRUE(open(sx + kSpoonTipDX, 350 + kSpoonTipDY)) << "spoon at x " << sx;
}

TEST(CocoArtFit, BowlFrontHidesWhatIsBelowTheSurface) {
    Picture bowl = load("Choko_bowl.png"), front = load("Choko_bowl_up.png"), surface = load("Bowl_Layer_up_1.png");
    ASSERT_TRUE(bowl && front && surface);
    // Inside the bowl, from the surface's front half down, across the middle
    // of the opening, something at z 3 is drawn over a dipped treat.
    int top = 0;
    for (int y = surface.h - 1; y >= 0 && !top; --y)
        if (surface.alpha(surface.w / 2, y) > 128) top = y;
    ASSERT_GT(top, bowl.h / 2) << "the surface must be high in the bowl";
    int gaps = 0;
    for (int x = bowl.w / 2 - 110; x <= bowl.w / 2 + 110; x += 5)
        for (int y = 30; y < top; ++y)
            if (bowl.alpha(x, y) > 0 && front.alpha(x, y) == 0 && surface.alpha(x, y) == 0) ++gaps;
    EXPECT_EQ(gaps, 0);
}

// The coats of the three kinds of treat. The treat pictures come from the
// earlier scenes; until they are built this test has nothing to measure.
struct TreatCase {
    const char* name;
    std::string treat, body, coat;
    double bodyX, bodyY, coatX, coatY;  // in the treat
    double dipY, dipRotation;           // where the treat goes down into the bowl
    bool coatTurned;                    // the coat is turned 180 degrees in the treat
};

std::vector<TreatCase> treatCases() {
    std::vector<TreatCase> cases;
    cases.push_back({"fruit pop", "Candy_cap_up.png", "Mode_up_flv_1.png", "Choko_Cream_1.png", 113, 256, 86, 393,
                     526, 180, false});
    const double iceX[] = {90, 100, 110, 100}, iceY[] = {238, 238, 238, 228};
    const double coatX[] = {92, 97, 109, 109}, coatY[] = {347, 341, 345, 342};
    for (int s = 1; s <= 4; ++s)
        cases.push_back({"ice shape", num("Stick_%d.png", s), num("Ice_Shape_Change_%d.png", s),
                         num("Choko_Cream_level_2_%d_%d.png", s, 1), iceX[s - 1], iceY[s - 1], coatX[s - 1],
                         coatY[s - 1], 550, 180, false});
    // The layered candy is its full flavour band laid over the mold back's glow.
    const double bandX[] = {172, 158, 160}, bandY[] = {240, 234, 240};
    const double moldCoatX[] = {173, 124, 189}, moldCoatY[] = {185, 128, 160};
    for (int s = 1; s <= 3; ++s)
        cases.push_back({"layered mold", num("mold_back_1_%d.png", s), num("Progress_Flv_%d_%d_1.png", s, 1),
                         num("Choko_Cream_level_3_%d_%d.png", s, 1), bandX[s - 1], bandY[s - 1], moldCoatX[s - 1],
                         moldCoatY[s - 1], 550, 0, true});
    return cases;
}

TEST(CocoArtFit, EachCoatCoversTheEndOfItsTreatThatGoesUnderTheChocolate) {
    Picture surface = load("Bowl_Layer_up_1.png");
    ASSERT_TRUE(surface);
    int top = 0;
    for (int y = surface.h - 1; y >= 0 && !top; --y)
        if (surface.alpha(surface.w / 2, y) > 128) top = y;
    const double surfaceY = kBowlY - surface.h / 2.0 + top;

    int measured = 0;
    for (const TreatCase& c : treatCases()) {
        if (!built(c.treat) || !built(c.body)) continue;
        ++measured;
        Picture treat = load(c.treat), body = load(c.body), coat = load(c.coat);
        ASSERT_TRUE(treat && body && coat);
        // The body's origin in the treat.
        const double bx = c.bodyX - body.w / 2.0, by = c.bodyY - body.h / 2.0;
        const double turn = c.dipRotation == 180 ? -1 : 1;
        int under = 0, bare = 0;
        for (int y = 0; y < body.h; ++y)
            for (int x = 0; x < body.w; ++x) {
                if (body.alpha(x, y) <= 128) continue;
                const double tx = bx + x, ty = by + y;  // in the treat
                const double screenY = c.dipY + turn * (ty - treat.h / 2.0);
                if (screenY >= surfaceY) continue;      // stays above the chocolate
                ++under;
                const double dx = tx - c.coatX, dy = ty - c.coatY;
                const int cx = static_cast<int>(coat.w / 2.0 + (c.coatTurned ? -dx : dx));
                const int cy = static_cast<int>(coat.h / 2.0 + (c.coatTurned ? -dy : dy));
                if (coat.alpha(cx, cy) <= 128) ++bare;
            }
        EXPECT_GT(under, 0) << c.name << " " << c.treat << " never goes under the chocolate";
        EXPECT_LE(bare, under / 50) << c.name << " " << c.treat << ": " << bare << " of " << under
                                    << " dipped pixels are not under " << c.coat;
    }
    if (measured == 0) GTEST_SKIP() << "no treat picture of the earlier scenes is built yet";
}
