// The per-scene differences of the lock family are data: key formats, the
// offset from a scene's pending number to the key number, grouped keys.

#include <gtest/gtest.h>

#include "game/core/ItemLocks.h"

namespace {

struct SchemeCase {
    const char* what;
    const LockKeyScheme* scheme;
    int group;
    int pending;
    const char* key;
};

const SchemeCase kSchemeCases[] = {
    {"flavour bottle 1", &lock_schemes::kFlavourBottle, 0, 1, "Candy_Spray_Ad_1"},
    {"flavour bottle 12", &lock_schemes::kFlavourBottle, 0, 12, "Candy_Spray_Ad_12"},
    {"fruit 10", &lock_schemes::kFruit, 0, 10, "Frute_Ad_10"},
    {"chocolate 3", &lock_schemes::kChocolate, 0, 3, "Choco_Ad_3"},
    {"stick of the layered mold", &lock_schemes::kStick, 0, 3, "Stick_Ad_3"},
    // Candy_View_4 stores its sticks 0..9: stored 3 is stick 4.
    {"glass stick stored 3", &lock_schemes::kGlassStick, 0, 3, "Stick_Ad_4"},
    {"glass stick stored 0", &lock_schemes::kGlassStick, 0, 0, "Stick_Ad_1"},
    {"glass stick stored 9", &lock_schemes::kGlassStick, 0, 9, "Stick_Ad_10"},
    {"flower group 2 item 7", &lock_schemes::kFlower, 2, 7, "Flower_2_7"},
    {"sticker tab 3 item 10", &lock_schemes::kSticker, 3, 10, "Decoration_3_10"},
    // Ungrouped keys ignore a group.
    {"group ignored", &lock_schemes::kFruit, 5, 2, "Frute_Ad_2"},
};

TEST(LockScheme, KeysOfEachScene) {
    for (const SchemeCase& c : kSchemeCases)
        EXPECT_EQ(c.scheme->keyFor(c.group, c.pending), c.key) << c.what;
}

TEST(LockScheme, PanelItemNumbersMapOntoTheSameKeys) {
    // Candy_View_4's stick 4 in the panel is stored as 3 and keyed 4.
    EXPECT_EQ(lock_schemes::kGlassStick.pendingForItem(4), 3);
    EXPECT_EQ(lock_schemes::kGlassStick.keyForItem(0, 4), "Stick_Ad_4");
    for (int item = 1; item <= 12; ++item) {
        const LockKeyScheme& s = lock_schemes::kFlavourBottle;
        EXPECT_EQ(s.keyFor(0, s.pendingForItem(item)), s.keyForItem(0, item));
    }
}

}  // namespace
