#pragma once
// The layered mold's data: where the layers, the stream, the stick and the
// toppings sit in each of the three mold shapes, and the fruit and flower
// tables of the toppings. Rows are in the order of the recipe's own tables;
// the accessors take the game's 1-based numbers (shape 1..3, fruit 1..10,
// flower kind 1..10) and clamp a bad one to the nearest valid row, so a stale
// global can never index past a table.

#include <algorithm>

#include "engine/base/Geometry.h"

namespace candy3 {

inline constexpr int kShapes = 3, kFruits = 10, kFlowerKinds = 10, kLayers = 3;
inline constexpr int kFruitPieces = 4, kMaxFlowers = 8, kCandyPieces = 5, kMaxSlices = 4;

constexpr int clampTo(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// --- per shape, in the mold back -------------------------------------------------
inline constexpr zv::Vec2 kLayerPos[kShapes] = {{172, 240}, {158, 234}, {160, 240}};
inline constexpr zv::Vec2 kStreamPos[kShapes] = {{156, 516}, {141, 512}, {145, 515}};
inline constexpr zv::Vec2 kStickPos[kShapes] = {{171, 424}, {157, 407}, {164, 413}};  // raw

// --- resting places of the toppings, raw, in the layer sprite --------------------
inline constexpr zv::Vec2 kFruitTopping[kShapes][kFruitPieces] = {
    {{83, 70}, {142, 96}, {205, 61}, {259, 102}},
    {{86, 95}, {127, 63}, {196, 56}, {222, 101}},
    {{143, 43}, {187, 47}, {137, 110}, {193, 105}},
};
inline constexpr zv::Vec2 kFlowerTopping[kShapes][kMaxFlowers] = {
    {{100, 183}, {137, 167}, {214, 164}, {235, 190}, {119, 216}, {174, 205}, {229, 234}, {148, 250}},
    {{90, 169}, {107, 156}, {172, 145}, {200, 164}, {148, 193}, {95, 225}, {206, 214}, {171, 243}},
    {{113, 178}, {147, 165}, {192, 149}, {197, 187}, {138, 214}, {204, 221}, {109, 235}, {165, 244}},
};
inline constexpr zv::Vec2 kCandyTopping[kShapes][kCandyPieces] = {
    {{85, 326}, {135, 330}, {181, 337}, {212, 323}, {251, 330}},
    {{75, 298}, {109, 333}, {154, 296}, {190, 325}, {233, 292}},
    {{95, 298}, {141, 323}, {164, 273}, {198, 318}, {236, 285}},
};

// --- fruit: slices on the board and the pieces in the pouring bowl ----------------
inline constexpr int kPieceCount[kFruits] = {3, 4, 2, 2, 2, 3, 3, 3, 3, 2};
inline constexpr zv::Vec2 kPiecePos[kFruits][kMaxSlices] = {
    {{216, 646}, {284, 647}, {352, 652}},
    {{190, 589}, {262, 608}, {344, 612}, {413, 596}},
    {{242, 657}, {320, 664}},
    {{240, 665}, {320, 664}},
    {{225, 635}, {303, 635}},
    {{227, 621}, {290, 622}, {362, 625}},
    {{223, 640}, {290, 622}, {363, 647}},
    {{200, 607}, {290, 622}, {369, 626}},
    {{206, 650}, {274, 652}, {347, 659}},
    {{243, 638}, {332, 640}},
};
inline constexpr zv::Vec2 kBowlPieces[kFruitPieces] = {{117, 92}, {177, 96}, {141, 123}, {88, 127}};

// --- flowers: part 0 is the big flower, 1..count the small ones, on the board ------
inline constexpr int kFlowerCount[kFlowerKinds] = {7, 5, 3, 5, 8, 4, 4, 2, 4, 4};
inline constexpr zv::Vec2 kFlowerPos[kFlowerKinds][kMaxFlowers + 1] = {
    {{326, 765}, {307, 857}, {380, 834}, {401, 768}, {372, 702}, {298, 707}, {245, 741}, {253, 811}},
    {{326, 768}, {327, 829}, {270, 715}, {371, 684}, {407, 763}, {250, 791}},
    {{334, 767}, {334, 760}, {339, 866}, {330, 685}},
    {{333, 761}, {248, 703}, {238, 807}, {362, 686}, {418, 794}, {325, 856}},
    {{324, 766}, {307, 679}, {255, 716}, {242, 773}, {266, 831}, {365, 685}, {406, 730}, {403, 804}, {347, 850}},
    {{334, 763}, {342, 710}, {403, 764}, {271, 757}, {323, 827}},
    {{333, 737}, {332, 813}, {395, 690}, {272, 685}, {253, 774}},
    {{364, 748}, {365, 828}, {333, 744}},
    {{334, 767}, {357, 707}, {383, 801}, {313, 811}, {260, 755}},
    {{333, 737}, {332, 813}, {395, 690}, {272, 685}, {253, 774}},
};
// Kinds whose big flower lies under the small ones (the others cover them).
constexpr bool bigFlowerBelow(int kind) { return kind == 3 || kind == 8 || kind == 9; }

// --- 1-based accessors -------------------------------------------------------------
constexpr int shapeRow(int s) { return clampTo(s, 1, kShapes) - 1; }
constexpr int fruitRow(int f) { return clampTo(f, 1, kFruits) - 1; }
constexpr int flowerRow(int f) { return clampTo(f, 1, kFlowerKinds) - 1; }

constexpr zv::Vec2 Layer_Pos(int s) { return kLayerPos[shapeRow(s)]; }
constexpr zv::Vec2 Stream_Pos(int s) { return kStreamPos[shapeRow(s)]; }
constexpr zv::Vec2 Stick_Pos(int s) { return kStickPos[shapeRow(s)]; }
// Topping_Pos[layer][s][k], k from 1.
constexpr zv::Vec2 Topping_Pos(int layer, int s, int k) {
    const int r = shapeRow(s);
    if (layer == 1) return kFruitTopping[r][clampTo(k, 1, kFruitPieces) - 1];
    if (layer == 2) return kFlowerTopping[r][clampTo(k, 1, kMaxFlowers) - 1];
    return kCandyTopping[r][clampTo(k, 1, kCandyPieces) - 1];
}
constexpr int Piece_Count(int f) { return kPieceCount[fruitRow(f)]; }
constexpr zv::Vec2 Piece_Pos(int f, int j) { return kPiecePos[fruitRow(f)][clampTo(j, 1, kMaxSlices) - 1]; }
constexpr int Flower_Count(int f) { return kFlowerCount[flowerRow(f)]; }
constexpr zv::Vec2 Flower_Pos(int f, int k) { return kFlowerPos[flowerRow(f)][clampTo(k, 0, kMaxFlowers)]; }

}  // namespace candy3
