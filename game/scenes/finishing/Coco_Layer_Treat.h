#pragma once
// The treat that comes into the chocolate scene, built from the choices the
// earlier scenes of its recipe left in the globals: recipe 1's fruit pop (cap,
// flavour, up to three rows of fruit), recipe 2's ice shape on its stick, and
// recipe 4's layered mold (stick, three flavour bands with fruit, flowers and
// candies). Each treat carries its chocolate coat, invisible until the dip.
// The painting scene builds recipe 1's treat by the same rule.
//
// The places are the recipes' tables, plain points in the parent's space; the
// nodes are made as rows of the node-table builder. A choice global outside
// its range is brought into it with a warning, so a bad `open` line shows a
// treat rather than reading past a table.

#include <array>

#include "engine/base/Geometry.h"
#include "game/core/mechanics/Layout.h"

namespace zv {
class Node;
class ProgressTimer;
class RenderTexture;
class Sprite;
}  // namespace zv

struct Coco_Layer_Treat_Tables {
    static constexpr float kTreatTurned = 180;  // recipes 1 and 2
    // Recipe 1: the flavour behind the cap and four pieces per fruit row.
    static constexpr zv::Vec2 kFlavour{113, 256};
    static constexpr int kFlavourZ = -1;
    static constexpr float kPieceScale = 0.6f;
    static constexpr std::array<std::array<zv::Vec2, 4>, 3> kFruitRows{{
        {{{103, 456}, {85, 417}, {116, 424}, {127, 397}}},
        {{{99, 392}, {75, 382}, {102, 370}, {133, 366}}},
        {{{77, 342}, {109, 340}, {140, 330}, {80, 320}}},
    }};
    static constexpr zv::Vec2 kCoat1{86, 393};

    // Recipe 2, by stick shape 1-4.
    static constexpr std::array<zv::Vec2, 4> kIceShape{{{90, 238}, {100, 238}, {110, 238}, {100, 228}}};
    static constexpr std::array<zv::Vec2, 4> kCoat2{{{92, 347}, {97, 341}, {109, 345}, {109, 342}}};

    // Recipe 4, by mold 1-3.
    static constexpr std::array<zv::Vec2, 3> kStick{{{171, 424}, {157, 407}, {164, 413}}};
    static constexpr std::array<zv::Vec2, 3> kBands{{{172, 240}, {158, 234}, {160, 240}}};
    static constexpr std::array<float, 3> kBandShown{33, 66, 100};  // band k = 1, 2, 3, in %
    static constexpr std::array<zv::Vec2, 3> kCoat3{{{173, 185}, {124, 128}, {189, 160}}};
    static constexpr float kCoat3Rotation = 180;
    static constexpr int kToppingZ = 2;
    static constexpr float kFlowerScale = 0.6f, kCandyScale = 1.f;
    // Table F: fruit on band 1.
    static constexpr std::array<std::array<zv::Vec2, 4>, 3> kFruitOnBand{{
        {{{83, 70}, {142, 96}, {205, 61}, {259, 102}}},
        {{{86, 95}, {127, 63}, {196, 56}, {222, 101}}},
        {{{143, 43}, {187, 47}, {137, 110}, {193, 105}}},
    }};
    // Table W: flowers on band 2 (the first n of the row).
    static constexpr std::array<std::array<zv::Vec2, 8>, 3> kFlowersOnBand{{
        {{{100, 183}, {137, 167}, {214, 164}, {235, 190}, {119, 216}, {174, 205}, {229, 234}, {148, 250}}},
        {{{90, 169}, {107, 156}, {172, 145}, {200, 164}, {148, 193}, {95, 225}, {206, 214}, {171, 243}}},
        {{{113, 178}, {147, 165}, {192, 149}, {197, 187}, {138, 214}, {204, 221}, {109, 235}, {165, 244}}},
    }};
    // Flower count n by flower 1-10.
    static constexpr std::array<int, 10> kFlowerCount{7, 5, 3, 5, 8, 4, 4, 2, 4, 4};
    // Table D: candies on band 3.
    static constexpr std::array<std::array<zv::Vec2, 5>, 3> kCandiesOnBand{{
        {{{85, 326}, {135, 330}, {181, 337}, {212, 323}, {251, 330}}},
        {{{75, 298}, {109, 333}, {154, 296}, {190, 325}, {233, 292}}},
        {{{95, 298}, {141, 323}, {164, 273}, {198, 318}, {236, 285}}},
    }};
};

// How the treat is dipped: rotation on the way in (R1), the depth Y of
// L(312, Y), and the rotation at the end (R2).
struct CocoDip {
    float rotationIn;
    float depthY;
    float rotationOut;
};

// The recipe whose treat a Which_Level value builds (1, 2 or 3); any other
// value builds recipe 1's, so the scene stays playable when opened directly.
int cocoTreatRecipe(int whichLevel);
CocoDip cocoDipFor(int whichLevel);

struct CocoTreat {
    zv::Sprite* treat = nullptr;  // dragged, dipped and drawn into the picture
    zv::Sprite* stick = nullptr;  // the stick or cap: the treat itself (recipes 1, 2) or its child (recipe 4)
    zv::Sprite* coat = nullptr;   // child of the treat, opacity 0 until the dip
    std::array<zv::ProgressTimer*, 3> bands{};  // recipe 4's bands k = 1..3; else nullptr
};

// Builds the treat of `whichLevel` from the globals into `layer` at `at`,
// its coat in chocolate 1.
CocoTreat buildCocoTreat(zv::Node* layer, int whichLevel, const layout::Pos& at);

// Gives the coat the picture of chocolate `chocolate` for the treat of `whichLevel`.
void setCocoCoat(zv::Sprite* coat, int whichLevel, int chocolate);

// Draws what of the treat is eaten, as it stands on the screen, into the
// render target that has begun: everything but its stick or cap. The later
// scenes stand their own stick there, so a picture without it never shows
// two sticks and the last bite leaves the stick.
void drawTreatWithoutStick(zv::RenderTexture* target, const CocoTreat& treat);

// Where the middle of the stick or cap of `whichLevel`'s treat is on the
// screen (scene-layer units) while the chocolate scene takes its picture: the
// treat held at L(312, 800), turned as the dip leaves it.
zv::Vec2 cocoStickWhenSaved(int whichLevel);
