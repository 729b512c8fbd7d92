// Pictures whose children are placed at fixed points must be drawn so those
// points land where they belong: the fill inside the mold's cavity, the lit
// star inside its slot, the bar inside its frame, buttons inside panels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "ArtPicture.h"
#include "engine/services/Image.h"

namespace fs = std::filesystem;

namespace {

using arttest::load;
using arttest::Picture;

// Places `child` with its anchor at (px, py) in `parent` and counts the child's
// solid pixels that fall where the parent is transparent.
int solidPixelsOutside(const Picture& parent, const Picture& child, double px, double py, double ax = 0.5,
                       double ay = 0.5) {
    int outside = 0;
    int ox = static_cast<int>(px - ax * child.w), oy = static_cast<int>(py - ay * child.h);
    for (int y = 0; y < child.h; ++y)
        for (int x = 0; x < child.w; ++x)
            if (child.alpha(x, y) > 128 && parent.alpha(ox + x, oy + y) == 0) ++outside;
    return outside;
}

// The child's box, anchored at (px, py), lies inside the parent's box.
bool boxInside(const Picture& parent, const Picture& child, double px, double py) {
    return px - child.w / 2.0 >= 0 && py - child.h / 2.0 >= 0 && px + child.w / 2.0 <= parent.w &&
           py + child.h / 2.0 <= parent.h;
}

}  // namespace

TEST(ArtFit, FlavourFillSitsInsideTheMoldCavity) {
    Picture mold = load("Candy_1_mold.png"), rim = load("Candy_1_mold_up.png");
    ASSERT_TRUE(mold && rim);
    for (int i = 1; i <= 12; ++i) {
        Picture fill = load("Mode_Flv_" + std::to_string(i) + ".png");
        ASSERT_TRUE(fill);
        EXPECT_EQ(solidPixelsOutside(mold, fill, 115, 180), 0) << "fill " << i << " spills out of the mold";
    }
    // The front frame leaves the cavity open where the fill shows.
    EXPECT_EQ(rim.alpha(115, 180), 0);
    EXPECT_EQ(rim.alpha(115, 80), 0);
    // Cap and front frame are laid over the mold at its centre, so they match its size.
    Picture cap = load("Candy_1_cap.png");
    EXPECT_EQ(cap.w, mold.w);
    EXPECT_EQ(cap.h, mold.h);
    EXPECT_EQ(rim.w, mold.w);
    EXPECT_EQ(rim.h, mold.h);
    EXPECT_NEAR(mold.w / 2.0, 114, 1);
    EXPECT_NEAR(mold.h / 2.0, 231, 1);
}

TEST(ArtFit, PourStreamFallsThroughTheCavityOpening) {
    Picture rim = load("Candy_1_mold_up.png");
    for (int i = 1; i <= 12; ++i)
        for (int frame = 1; frame <= 2; ++frame) {
            Picture stream = load("Flv_" + std::to_string(i) + "_" + std::to_string(frame) + ".png");
            ASSERT_TRUE(stream && rim);
            EXPECT_GE(stream.h, 430 - 180) << "the stream must reach the fill";
            // Hung by (0.2, 1.0) from (99, 430): every column of it must be open in the front frame.
            int left = static_cast<int>(99 - 0.2 * stream.w);
            for (int x = 0; x < stream.w; ++x)
                EXPECT_EQ(rim.alpha(left + x, 250), 0) << "stream " << i << "_" << frame << " hides behind the frame";
        }
}

TEST(ArtFit, TiltedBottlePoursFromItsSpoutIntoTheStream) {
    // The bottle tilts 60 degrees clockwise at L(206, 654); the mold's centre is at
    // L(320, 464), so the stream's top, hung from (99, 430) in the mold, is at (305, 663).
    Picture mold = load("Candy_1_mold.png");
    ASSERT_TRUE(mold);
    const double streamTopX = 320 - mold.w / 2.0 + 99, streamTopY = 464 - mold.h / 2.0 + 430;
    const double c = std::cos(60 * M_PI / 180), s = std::sin(60 * M_PI / 180);
    for (int i = 1; i <= 12; ++i) {
        Picture bottle = load("Candy_Botal_" + std::to_string(i) + ".png");
        Picture stream = load("Flv_" + std::to_string(i) + "_1.png");
        ASSERT_TRUE(bottle && stream);
        // The pouring point is the solid pixel that ends up furthest right.
        double tipX = -1e9, tipY = 0;
        for (int y = 0; y < bottle.h; ++y)
            for (int x = 0; x < bottle.w; ++x) {
                if (bottle.alpha(x, y) < 128) continue;
                double dx = x - bottle.w / 2.0, dy = y - bottle.h / 2.0;
                double rx = 206 + dx * c + dy * s, ry = 654 - dx * s + dy * c;
                if (rx > tipX) tipX = rx, tipY = ry;
            }
        EXPECT_GE(tipX, streamTopX - 0.2 * stream.w) << "bottle " << i << " pours left of its stream";
        EXPECT_LE(tipX, streamTopX + 0.8 * stream.w) << "bottle " << i << " pours right of its stream";
        EXPECT_NEAR(tipY, streamTopY, 8) << "bottle " << i << "'s spout is not at the stream's top";
    }
}

TEST(ArtFit, ItemShelfHoldsTheScrollView) {
    Picture panel = load("HM_panel.png"), wide = load("HM_panel_IPAD.png");
    EXPECT_GE(panel.w, 640);
    EXPECT_GE(panel.h, 20 + 315);
    EXPECT_GE(wide.w, 852);
    EXPECT_GE(wide.h, 20 + 315);
    for (int i = 1; i <= 12; ++i) {
        Picture bottle = load("Candy_Botal_" + std::to_string(i) + ".png");
        EXPECT_LE(bottle.h / 2.0, 160) << "bottle " << i << " would stick out below the view";
        EXPECT_LE(160 + bottle.h / 2.0, 315) << "bottle " << i << " would stick out above the view";
    }
}

TEST(ArtFit, RatePopupPartsSitOnThePanel) {
    Picture panel = load("RP_Back_Panel.png"), close = load("Rate_Close_Button.png");
    Picture off = load("RP_Star_Off.png"), on = load("RP_Star_On.png");
    Picture title = load("RP_Rate_Us.png"), rate = load("RP_Rate.png"), contact = load("RP_Contect.png");
    ASSERT_TRUE(panel && close && off && on && title && rate && contact);
    EXPECT_TRUE(boxInside(panel, close, 537, 368));
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(boxInside(panel, off, 93 + 99 * (i - 1), 0.55 * panel.h)) << i;
    EXPECT_LT(off.w, 99) << "neighbouring stars would overlap";
    EXPECT_TRUE(boxInside(panel, title, 0.5 * panel.w, 0.83 * panel.h));
    EXPECT_TRUE(boxInside(panel, rate, 0.5 * panel.w, 0.25 * panel.h));
    EXPECT_TRUE(boxInside(panel, contact, 0.5 * panel.w, 0.25 * panel.h));
    // The row of stars is centred on the panel.
    EXPECT_NEAR((93 + 93 + 4 * 99) / 2.0, panel.w / 2.0, 1);
    EXPECT_EQ(solidPixelsOutside(off, on, 0.5 * off.w, 0.49 * off.h), 0) << "the lit star overflows its slot";
    // The title must not run under the close button.
    EXPECT_LT(0.5 * panel.w + title.w / 2.0, 537 - close.w / 2.0);
}

TEST(ArtFit, VideoPopupButtonsSitOnThePanel) {
    Picture panel = load("Video_Penal.png"), watch = load("Watch_Now_Btn.png"), close = load("Watch_Close_Btn.png");
    ASSERT_TRUE(panel && watch && close);
    // The panel is centred at (320, 568); the buttons are placed in the same layer.
    double left = 320 - panel.w / 2.0, bottom = 568 - panel.h / 2.0;
    EXPECT_TRUE(boxInside(panel, watch, 190 - left, 440 - bottom));
    EXPECT_TRUE(boxInside(panel, close, 450 - left, 440 - bottom));
    EXPECT_LT(190 + watch.w / 2.0, 450 - close.w / 2.0) << "the two buttons overlap";
}

TEST(ArtFit, LoadingBarFillsInsideItsFrame) {
    Picture frame = load("SP_Loading_Back.png"), bar = load("SP_Loading_Progress.png");
    ASSERT_TRUE(frame && bar);
    EXPECT_EQ(solidPixelsOutside(frame, bar, frame.w / 2.0, frame.h / 2.0), 0);
    EXPECT_LT(bar.w, frame.w);
    EXPECT_LT(bar.h, frame.h);
}

TEST(ArtFit, SwappedPicturesKeepTheirSize) {
    // A sprite that changes its picture keeps its place, so both pictures must match.
    struct Pair { const char* a; const char* b; };
    for (Pair p : {Pair{"setting_3.png", "Setting_3_off.png"}, Pair{"mainscreen_Sound.png", "mainscreen_Sound_off.png"},
                   Pair{"setting_1.png", "setting_2.png"}, Pair{"setting_1.png", "setting_4.png"},
                   Pair{"Flv_1_1.png", "Flv_1_2.png"}}) {
        Picture a = load(p.a), b = load(p.b);
        EXPECT_EQ(a.w, b.w) << p.a << " / " << p.b;
        EXPECT_EQ(a.h, b.h) << p.a << " / " << p.b;
    }
}

TEST(ArtFit, FullScreenPicturesHaveTheDesignSize) {
    for (const char* name : {"Play_Bg.png", "Play_Bg_1.png", "mainscreen_Background.png", "SP_Bg.png",
                             "Level_Bg_1.png", "Level_Bg_2.png", "Default2.png", "Main_up_part.png", "RP_BG.png"}) {
        Picture p = load(name);
        EXPECT_EQ(p.w, 640) << name;
        EXPECT_EQ(p.h, 1136) << name;
    }
    Picture wide = load("Main_up_part_IPD.png");
    EXPECT_EQ(wide.w, 852);
    EXPECT_EQ(wide.h, 1136);
}

TEST(ArtFit, StreetSegmentsJoinWithoutASeam) {
    Picture a = load("Level_Bg_1.png"), b = load("Level_Bg_2.png");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a.h, b.h);
    // The segments alternate, so each right edge meets the other's left edge.
    auto differ = [](const Picture& l, const Picture& r) {
        int bad = 0;
        for (int y = 0; y < l.h; ++y)
            for (int c = 0; c < 4; ++c) {
                int pl = l.image.pixel(l.w - 1, y)[c], pr = r.image.pixel(0, y)[c];
                if (std::abs(pl - pr) > 24) { ++bad; break; }
            }
        return bad;
    };
    EXPECT_EQ(differ(a, b), 0);
    EXPECT_EQ(differ(b, a), 0);
}
