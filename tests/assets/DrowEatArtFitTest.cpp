// The painting board and the bite pictures line up as the two finishing scenes
// place them: the board mask's hole (board 1's shape over the board) opens on
// every background and nowhere beside it, the frame's wood hides the board's
// edge, the trail dab tints to the exact chocolate colour, and the bite shape
// cuts a solid hole.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ArtPicture.h"
#include "engine/services/Image.h"
#include "game/scenes/finishing/Drow_View.h"

namespace fs = std::filesystem;

namespace {

using arttest::load;
using arttest::Picture;

// The mask stencils with alpha threshold 0.05.
constexpr int kStencilAlpha = 13;

}  // namespace

TEST(DrowEatArtFit, BoardMaskHoleLiesOnEveryBoard) {
    // The hole is board 1's shape laid exactly over the board: trail and stamps
    // show wherever the hole is open, so it must never open beside a board,
    // and it must open on all of the board the frame leaves to see.
    Picture hole = load("Color_Bg_1.png"), frame = load("Color_frame.png");
    ASSERT_TRUE(hole && frame);
    const int fx = (hole.w - frame.w) / 2, fy = (hole.h - frame.h) / 2;  // frame origin in the board
    for (int n = 1; n <= 6; ++n) {
        Picture board = load("Color_Bg_" + std::to_string(n) + ".png");
        ASSERT_TRUE(board);
        ASSERT_EQ(board.w, hole.w);
        ASSERT_EQ(board.h, hole.h);
        int openBesideBoard = 0, closedInWindow = 0;
        for (int y = 0; y < board.h; ++y)
            for (int x = 0; x < board.w; ++x) {
                const bool open = hole.alpha(x, y) > kStencilAlpha;
                if (open && board.alpha(x, y) < 250 && frame.alpha(x - fx, y - fy) < 250) ++openBesideBoard;
                if (!open && frame.alpha(x - fx, y - fy) == 0) ++closedInWindow;
            }
        EXPECT_EQ(openBesideBoard, 0) << "board " << n << ": the hole opens where neither board nor frame is";
        EXPECT_EQ(closedInWindow, 0) << "board " << n << ": the frame's window shows the cover, not the board";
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
            const bool edge = x < 3 || y < 3 || x >= board.w - 3 || y >= board.h - 3;
            const bool wood = frame.alpha(x - ox, y - oy) > 200;
            if (edge && !wood) ++bareEdge;
            const bool middle = x >= 12 && y >= 12 && x < board.w - 12 && y < board.h - 12;
            if (middle && wood) ++coveredMiddle;
        }
    EXPECT_EQ(bareEdge, 0) << "the board's edge shows beside the frame";
    EXPECT_EQ(coveredMiddle, 0) << "the frame hides the painting area";
    EXPECT_GT(frame.w, board.w);
    EXPECT_GT(frame.h, board.h);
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

TEST(DrowEatArtFit, ChocolatePicturesTakeTheTrailColours) {
    // The chocolates' art table gives chocolate n the trail colour of row n, so
    // the coat on the brush and its trail agree.
    const fs::path table = fs::path(ZV_SOURCE_DIR) / "assets/art/tables/chocolates.json";
    if (!fs::exists(table)) GTEST_SKIP() << "the chocolates' table is not drawn yet";
    std::ifstream in(table);
    const nlohmann::json rows = nlohmann::json::parse(in, nullptr, false)["rows"];
    ASSERT_TRUE(rows.is_array());
    int checked = 0;
    for (const auto& row : rows) {
        if (!row.contains("number") || !row.contains("colour")) continue;
        const int n = row["number"].get<int>();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 10);
        char expected[8];
        std::snprintf(expected, sizeof expected, "#%02X%02X%02X", color_Code[n][0], color_Code[n][1], color_Code[n][2]);
        std::string colour = row["colour"].get<std::string>();
        for (char& c : colour) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(colour, expected) << "chocolate " << n;
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

TEST(DrowEatArtFit, TheCapLaysNothingOverTheBodyItHolds) {
    // The cap stays on the screen when the treat is eaten: anything of it over
    // the body (a shine) would float in the air afterwards. Its lid reaches up
    // to y 220 (from the lower left); the body above is the body's alone.
    Picture cap = load("Candy_cap_up.png"), body = load("Mode_up_flv_1.png");
    ASSERT_TRUE(cap && body);
    int over = 0;
    for (int y = 224; y < cap.h; ++y)
        for (int x = 0; x < cap.w; ++x)
            if (cap.alpha(x, y) > 0 && body.alpha(x, y) > 0) ++over;
    EXPECT_EQ(over, 0);
}
