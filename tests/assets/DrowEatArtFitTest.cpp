// The painting board and the bite pictures line up as the two finishing scenes
// place them: the board mask's hole (board 1 moved by the mask's offset) opens
// exactly on the board square of every background, the frame's wood hides the
// square's edge, the trail dab tints to the exact chocolate colour, and the
// bite shape cuts a solid hole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/Image.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    zv::Image image;
    // Alpha at (x, y) in node space: origin at the lower left, y up.
    int alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return image.pixel(x, h - 1 - y)[3];
    }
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

// The mask stencils with alpha threshold 0.05.
constexpr int kStencilAlpha = 13;

// The board stands at L(320, 568); the hole is board 1's shape centred at
// (450, 700) of the 640 x 1136 mask that is centred there too: 130 right, 132 up.
constexpr int kHoleDx = 450 - 320, kHoleDy = 700 - 568;
// The board square inside the picture (node space), as the boards are drawn.
constexpr int kSquareX0 = 130, kSquareY0 = 132, kSquareSize = 380;

bool inSquare(int x, int y, int margin) {
    return x >= kSquareX0 - margin && x < kSquareX0 + kSquareSize + margin && y >= kSquareY0 - margin &&
           y < kSquareY0 + kSquareSize + margin;
}

}  // namespace

TEST(DrowEatArtFit, BoardMaskHoleOpensExactlyOnTheBoardSquare) {
    Picture hole = load("Color_Bg_1.png");
    ASSERT_TRUE(hole);
    for (int n = 1; n <= 6; ++n) {
        Picture board = load("Color_Bg_" + std::to_string(n) + ".png");
        ASSERT_TRUE(board);
        ASSERT_EQ(board.w, hole.w);
        ASSERT_EQ(board.h, hole.h);
        int shownOutside = 0, hiddenInside = 0;
        for (int y = 0; y < board.h; ++y)
            for (int x = 0; x < board.w; ++x) {
                const bool shown =
                    board.alpha(x, y) > kStencilAlpha && hole.alpha(x - kHoleDx, y - kHoleDy) > kStencilAlpha;
                if (shown && !inSquare(x, y, 1)) ++shownOutside;
                // The square's rounded corners are the only part of it left closed.
                const bool core = inSquare(x, y, -30) || (inSquare(x, y, -2) && (x > 170 && x < 470));
                if (!shown && core) ++hiddenInside;
            }
        EXPECT_EQ(shownOutside, 0) << "board " << n << " shows outside its square";
        EXPECT_EQ(hiddenInside, 0) << "board " << n << " is hidden inside its square";
        // The board's centre is the picture's centre, so L(320, 568) centres the square on the screen.
        EXPECT_EQ(kSquareX0 * 2 + kSquareSize, board.w);
        EXPECT_EQ(kSquareY0 * 2 + kSquareSize, board.h);
    }
}

TEST(DrowEatArtFit, FrameWoodCoversTheBoardEdge) {
    // Frame and board are both centred at L(320, 568).
    Picture frame = load("Color_frame.png"), board = load("Color_Bg_1.png");
    ASSERT_TRUE(frame && board);
    const int ox = (board.w - frame.w) / 2, oy = (board.h - frame.h) / 2;  // frame origin in the board
    int bareEdge = 0, coveredMiddle = 0;
    for (int y = 0; y < board.h; ++y)
        for (int x = 0; x < board.w; ++x) {
            if (!inSquare(x, y, 0)) continue;
            const bool edge = !inSquare(x, y, -3);
            const bool wood = frame.alpha(x - ox, y - oy) > 200;
            if (edge && !wood) ++bareEdge;
            if (inSquare(x, y, -12) && wood) ++coveredMiddle;
        }
    EXPECT_EQ(bareEdge, 0) << "the square's edge shows beside the frame";
    EXPECT_EQ(coveredMiddle, 0) << "the frame hides the painting area";
    // The wood stays inside the board mask's cover, so nothing of the board shows around it.
    EXPECT_LE(frame.w, kSquareSize + 2 * 24);
}

TEST(DrowEatArtFit, TrailDabIsWhiteSoItsTintIsTheChocolateColour) {
    Picture dot = load("DOT.png");
    ASSERT_TRUE(dot);
    const unsigned char* c = dot.image.pixel(dot.w / 2, dot.h / 2);
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[1], 255);
    EXPECT_EQ(c[2], 255);
    EXPECT_EQ(c[3], 255);
    // At scale 0.4 the dab is a brush of about 24 units.
    EXPECT_NEAR(dot.w * 0.4, 24, 4);
}

TEST(DrowEatArtFit, BiteShapeIsSolidInsideItsRim) {
    Picture bite = load("eatShape.png");
    ASSERT_TRUE(bite);
    int holes = 0;
    for (int y = bite.h / 4; y < bite.h * 3 / 4; ++y)
        for (int x = bite.w / 4; x < bite.w * 3 / 4; ++x)
            if (bite.alpha(x, y) <= kStencilAlpha) ++holes;
    EXPECT_EQ(holes, 0);
    // Scaled 0.5 to 0.7 a bite is a child's bite of the treat: 60 to 100 units across.
    EXPECT_GE(bite.w * 0.5, 60);
    EXPECT_LE(bite.w * 0.7, 100);
}

TEST(DrowEatArtFit, PanelIconsStandInsideThePanelsScrollWindow) {
    // The icons stand at (x, 50) in a scroll view at (20, 18) of the panel, whose
    // view is as high as the panel.
    if (!fs::exists(fs::path(ZV_ASSET_DIR) / "Frute_Penal.png")) GTEST_SKIP() << "the panel picture is not built yet";
    Picture panel = load("Frute_Penal.png");
    ASSERT_TRUE(panel);
    for (int tab = 1; tab <= 2; ++tab) {
        Picture icon = load("Drowing_Penal_Icon_" + std::to_string(tab) + "_1.png");
        ASSERT_TRUE(icon);
        EXPECT_GE(18 + 50 - icon.h / 2.0, 0) << "tab " << tab << "'s icons hang below the panel";
        EXPECT_LE(18 + 50 + icon.h / 2.0, panel.h) << "tab " << tab << "'s icons rise above the panel";
        EXPECT_GE(icon.w, 80) << "a child's finger needs a bigger icon";
    }
}
