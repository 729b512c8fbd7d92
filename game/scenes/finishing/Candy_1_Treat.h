#pragma once
// The recipe-1 treat as the finishing scenes show it: the cap with the poured
// flavour behind it, up to three rows of fruit pieces on the flavour, and the
// chocolate coat on top, all picked by the player's earlier choices.

#include "engine/base/Geometry.h"

namespace zv {
class Sprite;
}

struct Candy_1_Treat_Layout {
    static constexpr float kFlavourX = 113, kFlavourY = 256;  // in the cap, z −1
    static constexpr float kCoatX = 86, kCoatY = 393;         // in the cap
    static constexpr float kFruitScale = 0.6f;
    static constexpr int kFruitRows = 3, kPiecesPerRow = 4;
    // Fruit row k (slot k of Candy_1_selected_Frute), four pieces in the flavour sprite.
    static constexpr zv::Vec2 kFruit[kFruitRows][kPiecesPerRow] = {
        {{103, 456}, {85, 417}, {116, 424}, {127, 397}},
        {{99, 392}, {75, 382}, {102, 370}, {133, 366}},
        {{77, 342}, {109, 340}, {140, 330}, {80, 320}},
    };
};

struct Candy_1_Treat {
    zv::Sprite* cap = nullptr;
    zv::Sprite* flavour = nullptr;
    zv::Sprite* coat = nullptr;

    // Built from Candy_1_flv, Candy_1_selected_Frute and the chocolate
    // `chocolate`; the coat at `coatOpacity`.
    static Candy_1_Treat build(int chocolate, int coatOpacity);
};
