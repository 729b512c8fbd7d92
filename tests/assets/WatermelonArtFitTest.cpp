// The watermelon scene places its pictures at fixed points: the holes on the
// melon's face, the scoop over them, the balls in the bowl, the juice inside
// the jugs, the fills inside the glass, the stream from the jug's spout, the
// lemon pieces edge to edge. These tests put the built pictures where the
// scene puts them and look at the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/services/Image.h"
#include "game/scenes/watermelon/Candy_View_4_Layout.h"

namespace fs = std::filesystem;
using namespace candy_view_4;

namespace {

struct Picture {
    int w = 0, h = 0;
    zv::Image image;
    // Alpha at (x, y) in node space: origin at the lower left, y up.
    int alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return image.pixel(x, h - 1 - y)[3];
    }
    P size() const { return {float(w), float(h)}; }
    explicit operator bool() const { return !image.isEmpty(); }
};

Picture load(const std::string& name) {
    Picture p;
    if (p.image.initWithImageFile((fs::path(ZV_ASSET_DIR) / name).string())) {
        p.w = p.image.getWidth();
        p.h = p.image.getHeight();
    } else {
        ADD_FAILURE() << name << " could not be loaded";
    }
    return p;
}

std::string num(const char* format, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Solid pixels of `child` (anchored at `pos` in the parent's node space) that
// fall where `parent` is transparent.
int solidPixelsOutside(const Picture& parent, const Picture& child, P pos, P anchor = {0.5f, 0.5f}) {
    int outside = 0;
    int ox = int(std::lround(pos.x - anchor.x * child.w)), oy = int(std::lround(pos.y - anchor.y * child.h));
    for (int y = 0; y < child.h; ++y)
        for (int x = 0; x < child.w; ++x)
            if (child.alpha(x, y) > 128 && parent.alpha(ox + x, oy + y) == 0) ++outside;
    return outside;
}

// A node at `pos` (centre anchor) of a picture of `size`: its lower-left corner.
P origin(P pos, P size) { return pos - size * 0.5f; }

// The engine turns clockwise for positive angles.
P turned(P v, float degrees) {
    const double a = -degrees * M_PI / 180;
    return {float(v.x * std::cos(a) - v.y * std::sin(a)), float(v.x * std::sin(a) + v.y * std::cos(a))};
}

float distance(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TEST(WatermelonArtFit, HolesLieOnTheMelonsFaceUnderTheHintCircles) {
    Picture melon = load("watermalone.png"), hole = load("hall.png");
    ASSERT_TRUE(melon && hole);
    const P melonOrigin = origin(Scoop::kMelon, melon.size());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(solidPixelsOutside(melon, hole, Scoop::kHoles[i]), 0) << "hole " << i + 1 << " hangs off the melon";
        // The hint circle marks the hole it belongs to.
        EXPECT_LT(distance(melonOrigin + Scoop::kHoles[i], Scoop::kHintCircles[i]), 5) << "circle " << i + 1;
    }
}

TEST(WatermelonArtFit, ScoopReachesEachHoleAndTipsOverTheBowl) {
    Picture bowl = load("watermalone_bowl.png"), spoon = load("watermalone_Spoon.png");
    ASSERT_TRUE(bowl && spoon);
    const P bowlOrigin = origin(Scoop::kBowl, bowl.size());
    // The scoop's cup, where the spoon ball sits, from the spoon's centre.
    const P cup = Scoop::kSpoonBall - spoon.size() * 0.5f;
    for (int i = 1; i <= 4; ++i) {
        const P tip = bowlOrigin + Scoop::kScoopPoint[i] + turned(cup, Scoop::kSpoonAngle);
        EXPECT_LT(distance(tip, Scoop::kHintCircles[i - 1]), 14) << "the scoop misses hole " << i;
    }
    const P overBowl = Scoop::kScoopPoint[0] + turned(cup, Scoop::kSpoonAngle);
    EXPECT_LT(distance(overBowl, Scoop::kBallRest[0]), 16) << "the ball does not appear at the scoop's cup";
    // The spoon's probe (touch − offset) is the scoop's cup too.
    EXPECT_LT(distance(cup, -Scoop::kProbeOffset), 8);
}

TEST(WatermelonArtFit, BallsRestInsideTheBowlAndShowOverItsFront) {
    Picture bowl = load("watermalone_bowl.png"), front = load("watermalone_bowl_up.png");
    Picture ball = load("watermalone_ball.png");
    ASSERT_TRUE(bowl && front && ball);
    EXPECT_EQ(front.w, bowl.w);
    EXPECT_EQ(front.h, bowl.h);
    EXPECT_LT(distance(Scoop::kBowlFront, bowl.size() * 0.5f), 1) << "the front is laid over the bowl at its centre";
    for (int i = 1; i <= 4; ++i) {
        const P at = Scoop::kBallRest[i];
        EXPECT_EQ(solidPixelsOutside(bowl, ball, at), 0) << "ball " << i << " lies outside the bowl";
        // The top of each ball shows above the front wall.
        EXPECT_EQ(front.alpha(int(at.x), int(at.y + ball.h / 2 - 4)), 0) << "ball " << i << " is hidden";
    }
    // The first place is above the bowl: the ball drops in from there.
    EXPECT_GT(Scoop::kBallRest[0].y - ball.h / 2.0, bowl.h * 0.6);
}

TEST(WatermelonArtFit, JuiceStaysInsideEachJugAndTheJugStandsOnItsJuicer) {
    for (int m = 1; m <= 2; ++m) {
        const JuicerParts& j = Juicer::kParts[m - 1];
        Picture base = load(num("Jug_Machine_%d.png", m)), back = load(num("Machine_jug_back_%d.png", m));
        Picture front = load(num("Machine_jug_up_%d.png", m)), cap = load(num("jug_cap_%d.png", m));
        Picture button = load(num("Machine_Btn_%d_2.png", m)), pressed = load(num("Machine_Btn_%d_1.png", m));
        ASSERT_TRUE(base && back && front && cap && button && pressed);
        const P backOrigin = origin(j.jugBack, back.size());
        for (int level = 1; level <= 3; ++level) {
            Picture layer = load(num("watermelon_jug_Layer_%d_%d.png", m, level));
            ASSERT_TRUE(layer);
            EXPECT_EQ(solidPixelsOutside(back, layer, j.layers - backOrigin), 0) << "juicer " << m << " level " << level;
        }
        // Glass front and jug inside share their left edge; the cap sits on the jug's top.
        EXPECT_NEAR(origin(j.jugFront, front.size()).x, backOrigin.x, 1) << m;
        const double jugTop = j.jugBack.y + back.h / 2.0;
        EXPECT_LT(j.jugCap.y - cap.h / 2.0, jugTop) << m;
        EXPECT_GT(j.jugCap.y, jugTop) << m;
        // The jug stands in the collar on the base's top.
        EXPECT_NEAR(backOrigin.y, base.h, 30) << m;
        // The button sits on the base, and both its pictures match.
        EXPECT_EQ(solidPixelsOutside(base, button, j.button), 0) << m;
        EXPECT_EQ(button.w, pressed.w);
        EXPECT_EQ(button.h, pressed.h);
        // The choice box (half a height below the centre to one and a half above) takes in the cap.
        EXPECT_LE(j.jugCap.y + cap.h / 2.0, 2.0 * base.h) << m;
    }
    // Both juicers stand on the same counter line.
    Picture b1 = load("Jug_Machine_1.png"), b2 = load("Jug_Machine_2.png");
    EXPECT_NEAR(Juicer::kParts[0].chooseAt.y - b1.h / 2.0, Juicer::kParts[1].chooseAt.y - b2.h / 2.0, 6);
}

TEST(WatermelonArtFit, FillsStayInsideTheGlass) {
    Picture back = load("Plastic_Glass_back.png"), empty = load("Plastic_Glass_back_1.png");
    ASSERT_TRUE(back && empty);
    EXPECT_EQ(empty.w, back.w);
    EXPECT_EQ(empty.h, back.h);
    for (int n = 1; n <= 4; ++n) {
        Picture fill = load(num("Plastic_Glass_layer_%d.png", n));
        ASSERT_TRUE(fill);
        EXPECT_EQ(solidPixelsOutside(back, fill, Glass::kFill), 0) << "fill " << n << " spills out of the cup";
        for (int g = 1; g <= Glass::kCount; ++g) {
            Picture front = load(num("Plastic_Glass_%d.png", g));
            EXPECT_EQ(solidPixelsOutside(front, fill, Glass::kFill), 0) << "fill " << n << " outside glass " << g;
        }
    }
    // A full glass leaves room under the rim.
    Picture fill = load("Plastic_Glass_layer_1.png");
    EXPECT_LT(Glass::kFill.y + fill.h / 2.0, back.h - 40);
}

TEST(WatermelonArtFit, StreamsHangFromAboveTheRimToTheBottomOfTheCup) {
    Picture back = load("Plastic_Glass_back.png");
    for (const char* format : {"p_jug_%d.png", "milk_%d.png"})
        for (int f = 1; f <= 3; ++f) {
            Picture s = load(num(format, f));
            ASSERT_TRUE(s && back);
            EXPECT_GT(Glass::kStream.y, back.h) << "the stream starts inside the cup";
            const double bottom = Glass::kStream.y - s.h;
            EXPECT_GE(bottom, 10) << num(format, f) << " pokes out under the cup";
            EXPECT_LE(bottom, 40) << num(format, f) << " stops short of the cup's floor";
            EXPECT_EQ(s.w, load(num(format, 1)).w);
        }
}

TEST(WatermelonArtFit, JugsPourFromTheirSpoutIntoTheStream) {
    Picture back = load("Plastic_Glass_back.png"), stream = load("p_jug_1.png");
    ASSERT_TRUE(back && stream);
    const P streamTop = origin(Glass::kPlace, back.size()) + Glass::kStream;
    struct Jug { const char* picture; P at; float rotation; };
    for (Jug jug : {Jug{"watermalone_Layer_jug.png", Pours::kJuiceAt, 0.f},
                    Jug{"Milk.png", Pours::kMilkAt, Pours::kMilkRotation}}) {
        Picture p = load(jug.picture);
        ASSERT_TRUE(p);
        // The pouring point: the solid pixel that ends up furthest left.
        P tip{1e9f, 0};
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.alpha(x, y) > 128) {
                    P at = jug.at + turned(P(float(x), float(y)) - p.size() * 0.5f, jug.rotation);
                    if (at.x < tip.x) tip = at;
                }
        EXPECT_NEAR(tip.x, streamTop.x + 0.3 * stream.w, 0.5 * stream.w) << jug.picture;
        EXPECT_NEAR(tip.y, streamTop.y, 16) << jug.picture;
    }
}

TEST(WatermelonArtFit, LemonPiecesMeetEdgeToEdge) {
    Picture slice[5];
    for (int n = 1; n <= 4; ++n) {
        slice[n] = load(num("lemon_Frute_%d.png", n));
        ASSERT_TRUE(slice[n]);
    }
    for (int n = 1; n <= 3; ++n) {
        const P& a = Lemon::kSlicePos[n];
        const P& b = Lemon::kSlicePos[n + 1];
        // The cut point, on the right edge of piece n, is the left edge of piece n + 1.
        EXPECT_NEAR(a.x + slice[n].w / 2.0, b.x - slice[n + 1].w / 2.0, 1) << "seam " << n;
        EXPECT_EQ(slice[n].h, slice[n + 1].h);
        // Along the seam the two pieces are solid on the same rows.
        int mismatched = 0;
        for (int y = 0; y < slice[n].h; ++y) {
            const int dy = int(std::lround(b.y - a.y));
            if ((slice[n].alpha(slice[n].w - 1, y) > 128) != (slice[n + 1].alpha(0, y - dy) > 128)) ++mismatched;
        }
        EXPECT_LE(mismatched, 3) << "seam " << n;
    }
}

TEST(WatermelonArtFit, LemonPiecesAndStickSitInTheTreat) {
    Picture back = load("Plastic_Glass_back.png"), fill = load("Plastic_Glass_layer_4.png");
    Picture down = load("lemon_dwon.png"), up = load("lemon_up.png");
    ASSERT_TRUE(back && fill && down && up);
    const double fillTop = Glass::kFill.y + fill.h / 2.0;
    EXPECT_EQ(solidPixelsOutside(back, down, Lemon::kPieceIn), 0);
    EXPECT_EQ(solidPixelsOutside(back, up, Lemon::kPieceIn), 0);
    EXPECT_GT(Lemon::kPieceIn.y + down.h / 2.0, fillTop + 20) << "the standing wheel is hidden in the fill";
    for (int j = 1; j <= Stick::kCount; ++j) {
        Picture stick = load(num("Level_3_Stick_%d.png", j));
        ASSERT_TRUE(stick);
        EXPECT_LT(Stick::kInGlass.y - stick.h / 2.0, fillTop - 40)
            << "stick " << j << " does not go into the treat";
        EXPECT_GT(Stick::kInGlass.y + stick.h / 2.0, back.h + 30) << "stick " << j << " does not stand out of the glass";
        // In the stick panel the stick fits the 315-high view at y 160.
        EXPECT_LE(Stick::kItemY + stick.h / 2.0, 315) << j;
        EXPECT_GE(Stick::kItemY - stick.h / 2.0, 0) << j;
        EXPECT_EQ(stick.w, load("Level_3_Stick_1.png").w);
    }
}

TEST(WatermelonArtFit, GlassesFitTheGlassPanel) {
    for (int g = 1; g <= Glass::kCount; ++g) {
        Picture front = load(num("Plastic_Glass_%d.png", g));
        ASSERT_TRUE(front);
        EXPECT_EQ(front.w, load("Plastic_Glass_back.png").w) << g;
        EXPECT_LE(Glass::kItemY + Glass::kItemScale * front.h / 2.0, Glass::kViewHeight) << g;
        EXPECT_GE(Glass::kItemY - Glass::kItemScale * front.h / 2.0, 0) << g;
    }
}
