#include "game/scenes/finishing/Coco_Layer_Treat.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"

namespace {

using T = Coco_Layer_Treat_Tables;

std::string picture(const char* format, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// A choice global outside [lo, hi] would index past a table: bring it in and say so.
int inRange(const char* name, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    const int fixed = value < lo ? lo : hi;
    ZV_LOG_WARN("Coco_Layer: %s is %d, outside %d..%d; using %d", name, value, lo, hi, fixed);
    return fixed;
}

zv::Sprite* child(zv::Node* parent, const std::string& name, const zv::Vec2& at, int z = 0, float scale = 1.f) {
    zv::Sprite* s = zv::Sprite::create(name);
    s->setPosition(at);
    s->setScale(scale);
    parent->addChild(s, z);
    return s;
}

void buildFruitPop(CocoTreat& t) {
    t.treat = zv::Sprite::create("Candy_cap_up.png");
    t.treat->setRotation(180);
    zv::Sprite* flavour = child(t.treat, picture("Mode_up_flv_%d.png", Candy_1_flv), T::kFlavour, T::kFlavourZ);
    for (int k = 1; k <= 3; ++k) {
        const int fruit = Candy_1_selected_Frute[k];
        if (fruit <= 0) continue;
        for (const zv::Vec2& at : T::kFruitRows[k - 1])
            child(flavour, picture("Cut_Glass_Frute_%d.png", fruit), at, 0, T::kPieceScale);
    }
    t.coat = child(t.treat, "Choko_Cream_1.png", T::kCoat1);
}

void buildIceShape(CocoTreat& t) {
    const int s = inRange("Candy_2_Shape", Candy_2_Shape, 1, 4);
    t.treat = zv::Sprite::create(picture("Stick_%d.png", s));
    t.treat->setRotation(180);
    child(t.treat, picture("Ice_Shape_Change_%d.png", s), T::kIceShape[s - 1]);
    t.coat = child(t.treat, picture("Choko_Cream_level_2_%d_%d.png", s, 1), T::kCoat2[s - 1]);
}

void buildLayeredMold(CocoTreat& t) {
    const int s = inRange("Candy_3_Shape", Candy_3_Shape, 1, 3);
    t.treat = zv::Sprite::create(picture("mold_back_1_%d.png", s));
    child(t.treat, picture("Level_3_Stick_%d.png", Candy_3_Stick), T::kStick[s - 1]);

    // Added 3, 2, 1 so band 1 is drawn on top: three stacked layers.
    for (int k = 3; k >= 1; --k) {
        zv::ProgressTimer* band =
            zv::ProgressTimer::create(zv::Sprite::create(picture("Progress_Flv_%d_%d_1.png", s, Candy_3_flv[k])));
        band->setType(zv::ProgressTimer::Type::BAR);
        band->setMidpoint(zv::Vec2(0, 0));
        band->setBarChangeRate(zv::Vec2(0, 1));
        band->setPercentage(T::kBandShown[k - 1]);
        band->setPosition(T::kBands[s - 1]);
        t.treat->addChild(band, 0);
        t.bands[k - 1] = band;
    }
    const int fruit = Candy_1_selected_Frute[1];
    for (const zv::Vec2& at : T::kFruitOnBand[s - 1])
        child(t.bands[0], picture("Cut_Glass_Frute_%d.png", fruit), at, T::kToppingZ, T::kPieceScale);
    const int flower = inRange("Flover_Slecet_int", Flover_Slecet_int, 1, 10);
    for (int j = 1; j <= T::kFlowerCount[flower - 1]; ++j)
        child(t.bands[1], picture("flower_main_%d_%d.png", flower, j), T::kFlowersOnBand[s - 1][j - 1], T::kToppingZ,
              T::kFlowerScale);
    for (const zv::Vec2& at : T::kCandiesOnBand[s - 1])
        child(t.bands[2], picture("Decoration_Use_item_1_%d.png", Candy_3_Candy), at, T::kToppingZ, T::kCandyScale);

    t.coat = child(t.treat, picture("Choko_Cream_level_3_%d_%d.png", s, 1), T::kCoat3[s - 1]);
    t.coat->setRotation(T::kCoat3Rotation);
}

}  // namespace

int cocoTreatRecipe(int whichLevel) { return whichLevel == 2 || whichLevel == 3 ? whichLevel : 1; }

CocoDip cocoDipFor(int whichLevel) {
    switch (cocoTreatRecipe(whichLevel)) {
        case 2: return {180, 550, 0};
        case 3: return {0, 550, 180};
        default: return {180, 526, 0};
    }
}

CocoTreat buildCocoTreat(int whichLevel) {
    CocoTreat t;
    switch (cocoTreatRecipe(whichLevel)) {
        case 2: buildIceShape(t); break;
        case 3: buildLayeredMold(t); break;
        default: buildFruitPop(t); break;
    }
    t.coat->setOpacity(0);
    return t;
}

const char* cocoCoatFormat(int whichLevel) {
    switch (cocoTreatRecipe(whichLevel)) {
        case 2: return "Choko_Cream_level_2_%d_%d.png";
        case 3: return "Choko_Cream_level_3_%d_%d.png";
        default: return "Choko_Cream_%d.png";
    }
}

void setCocoCoat(zv::Sprite* coat, int whichLevel, int chocolate) {
    switch (cocoTreatRecipe(whichLevel)) {
        case 2: coat->setTexture(picture(cocoCoatFormat(2), inRange("Candy_2_Shape", Candy_2_Shape, 1, 4), chocolate)); break;
        case 3: coat->setTexture(picture(cocoCoatFormat(3), inRange("Candy_3_Shape", Candy_3_Shape, 1, 3), chocolate)); break;
        default: coat->setTexture(picture(cocoCoatFormat(1), chocolate)); break;
    }
}
