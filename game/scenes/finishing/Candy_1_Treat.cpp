/*
 * Puts a treat together as a small sprite tree with the cap as its root, reading the player's
 * choices from globals at the moment of the call. The cap has no parent yet, so the caller must
 * add it to a node.
 */
#include "game/scenes/finishing/Candy_1_Treat.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/Pictures.h"

Candy_1_Treat Candy_1_Treat::build(int chocolate, int coatOpacity) {
    using K = Candy_1_Treat_Layout;
    using namespace layout;
    Candy_1_Treat t;
    t.cap = zv::Sprite::create("Candy_cap_up.png");

    t.flavour = zv::Sprite::create(mech::picture("Mode_up_flv_%d.png", Candy_1_flv));
    t.flavour->setScale(sx(), sy());
    t.flavour->setPosition(K::kFlavourX, K::kFlavourY);
    t.cap->addChild(t.flavour, -1);

    for (int k = 1; k <= K::kFruitRows; ++k) {
        const int fruit = Candy_1_selected_Frute[static_cast<size_t>(k)];
        // Zero or less leaves this row empty; the other rows keep their places.
        if (fruit <= 0) continue;
        for (const zv::Vec2& at : K::kFruit[k - 1]) {
            zv::Sprite* piece = zv::Sprite::create(mech::picture("Cut_Glass_Frute_%d.png", fruit));
            // The flavour sprite's scale applies on top: at sx 1.2 a piece appears 0.72 wide.
            piece->setScale(K::kFruitScale);
            piece->setPosition(at);
            t.flavour->addChild(piece);
        }
    }

    t.coat = zv::Sprite::create(mech::picture("Choko_Cream_%d.png", chocolate));
    t.coat->setScale(sx(), sy());
    t.coat->setPosition(K::kCoatX, K::kCoatY);
    // Needs 0 to 255, as the cast would wrap 256 round to 0.
    t.coat->setOpacity(static_cast<uint8_t>(coatOpacity));
    t.cap->addChild(t.coat);
    return t;
}
