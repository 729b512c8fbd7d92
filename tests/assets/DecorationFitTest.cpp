// The decoration mask's holes must lie on the treats: the treat is put
// together from its pictures as the chocolate scene leaves it (and shifted to
// where the decoration scene shows it), the hole is laid where the scene puts
// it, and then nearly all of the treat shows through the hole and nearly all
// of the hole lies on the treat (a sticker beside the treat stays hidden).
// Sticker pictures are checked for the sizes the panel and the layered mold
// rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/Image.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    zv::Image image;
    int alpha(int x, int y) const {  // node space: origin lower left, y up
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
    }
    return p;
}

// A picture placed by its centre on a 640 x 1136 screen, upright or turned 180.
struct Placed {
    std::string name;
    double cx, cy;
    bool turned = false;
};

// A coverage map of the screen: which pixels a set of pictures covers.
struct Cover {
    static constexpr int W = 640, H = 1136;
    std::vector<unsigned char> on = std::vector<unsigned char>(size_t(W) * H, 0);
    int count() const {
        int n = 0;
        for (unsigned char c : on) n += c;
        return n;
    }
};

// Lays the pictures onto a map; false (with `missing` named) when one is not built.
bool lay(const std::vector<Placed>& parts, int threshold, Cover& out, std::string& missing) {
    for (const Placed& part : parts) {
        Picture p = load(part.name);
        if (!p) {
            missing = part.name;
            return false;
        }
        const double ox = part.cx - p.w / 2.0, oy = part.cy - p.h / 2.0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const int sx = part.turned ? p.w - 1 - x : x, sy = part.turned ? p.h - 1 - y : y;
                if (p.alpha(sx, sy) <= threshold) continue;
                const int X = int(std::floor(ox + x)), Y = int(std::floor(oy + y));
                if (X >= 0 && Y >= 0 && X < Cover::W && Y < Cover::H) out.on[size_t(Y) * Cover::W + X] = 1;
            }
    }
    return true;
}

double shareOf(const Cover& a, const Cover& b) {  // share of a's pixels that b covers too
    int both = 0, all = 0;
    for (size_t i = 0; i < a.on.size(); ++i) {
        all += a.on[i];
        both += a.on[i] & b.on[i];
    }
    return all ? double(both) / all : 0.0;
}

// Where the chocolate scene leaves the treat (its centre) and how far the
// decoration scene shifts the saved picture: treat-picture position minus the
// screen's centre (normal 640 x 1136 phone).
constexpr double kDipX = 312, kDipY = 800;
constexpr double kCentreX = 320, kCentreY = 568;
// The hole's centre: mask centre plus the hole's offset from the 900 x 1400 cover's centre.
double holeX(double numerator) { return kCentreX + numerator / 640.0 - 450.0; }
double holeY(double numerator) { return kCentreY + numerator / 1136.0 - 700.0; }

struct TreatCase {
    const char* label;
    std::vector<Placed> treat;  // without the hole
    Placed hole;
};

// Recipe 2, shape s: the stick with the ice shape and its coat, upright.
TreatCase iceShape(int s) {
    static const double treatX[4] = {327.5, 324, 323.5, 325}, treatY[4] = {215, 220, 216, 205};
    static const double stickX[4] = {318.5, 312, 311.5, 314}, stickY[4] = {447, 450, 446, 435};
    static const double iceX[4] = {90, 100, 110, 100}, iceY[4] = {238, 238, 238, 228};
    static const double coatX[4] = {92, 97, 109, 109}, coatY[4] = {347, 341, 345, 342};
    const std::string n = std::to_string(s);
    Picture stick = load("Stick_" + n + ".png");
    const double cx = kDipX + treatX[s - 1] - kCentreX, cy = kDipY + treatY[s - 1] - kCentreY;
    const double left = cx - stick.w / 2.0, bottom = cy - stick.h / 2.0;
    return {"ice shape",
            {{"Stick_" + n + ".png", cx, cy},
             {"Stick_" + n + ".png", stickX[s - 1], stickY[s - 1]},
             {"Ice_Shape_Change_" + n + ".png", left + iceX[s - 1], bottom + iceY[s - 1]},
             {"Choko_Cream_level_2_" + n + "_1.png", left + coatX[s - 1], bottom + coatY[s - 1]}},
            {"Mask_Shape_" + n + ".png", holeX(285300), holeY(666400)}};
}

// Recipe 4, mold s: the mold back turned 180 with its flavour bands, its stick and its coat.
TreatCase layered(int s) {
    static const double treatX[3] = {325, 327, 331}, treatY[3] = {364, 357, 364};
    static const double stickX[3] = {171, 157, 164}, stickY[3] = {424, 407, 413};
    static const double coatX[3] = {173, 124, 189}, coatY[3] = {185, 128, 160};
    static const double holderX[3] = {317, 317, 317}, holderY[3] = {400, 410, 417};
    static const double bandX[3] = {172, 158, 160}, bandY[3] = {240, 234, 240};
    const std::string n = std::to_string(s);
    Picture mold = load("mold_back_1_" + n + ".png");
    const double cx = kDipX + treatX[s - 1] - kCentreX, cy = kDipY + treatY[s - 1] - kCentreY;
    // Turned 180 about its centre: a child's offset from the centre flips.
    auto child = [&](double px, double py) {
        return std::pair<double, double>{cx - (px - mold.w / 2.0), cy - (py - mold.h / 2.0)};
    };
    const auto stick = child(stickX[s - 1], stickY[s - 1]);
    const auto coat = child(coatX[s - 1], coatY[s - 1]);
    const auto band = child(bandX[s - 1], bandY[s - 1]);  // the full third band covers the other two
    return {"layered mold",
            {{"mold_back_1_" + n + ".png", cx, cy, true},
             {"Progress_Flv_" + n + "_1_1.png", band.first, band.second, true},
             {"Level_3_Stick_1.png", stick.first, stick.second, true},
             {"Level_3_Stick_1.png", holderX[s - 1], holderY[s - 1], true},
             {"Choko_Cream_level_3_" + n + "_1.png", coat.first, coat.second, false}},
            {"Mask_Shape_3_" + n + ".png", holeX(286200), holeY(763000)}};
}

void expectHoleFits(const TreatCase& c, int s) {
    Cover treat, hole;
    std::string missing;
    if (!lay(c.treat, 128, treat, missing)) GTEST_SKIP() << missing << " is not drawn yet";
    ASSERT_TRUE(lay({c.hole}, 13, hole, missing)) << missing << " is missing";
    ASSERT_GT(treat.count(), 0);
    EXPECT_GE(shareOf(treat, hole), 0.9) << c.label << " " << s << ": the hole hides part of the treat";
    EXPECT_GE(shareOf(hole, treat), 0.85) << c.label << " " << s << ": stickers beside the treat would show";
}

}  // namespace

TEST(DecorationFit, IceShapeHolesLieOnTheTreat) {
    for (int s = 1; s <= 4; ++s) expectHoleFits(iceShape(s), s);
}

TEST(DecorationFit, LayeredMoldHolesLieOnTheTreat) {
    for (int s = 1; s <= 3; ++s) expectHoleFits(layered(s), s);
}

TEST(DecorationFit, StickersAreSmallEnoughToStickAndIconsBigEnoughToTap) {
    for (int tab = 1; tab <= 3; ++tab)
        for (int item = 1; item <= 10; ++item) {
            const std::string n = std::to_string(tab) + "_" + std::to_string(item);
            Picture sticker = load("Decoration_Use_item_" + n + ".png");
            Picture icon = load("Penal_Icon_" + n + ".png");
            ASSERT_TRUE(sticker && icon) << n;
            // A sticker is a small part of a treat some 150 wide; tab 1's are
            // also the candies pressed five in a row onto the layered treat.
            EXPECT_LE(sticker.w, tab == 1 ? 50 : 70) << n;
            EXPECT_GE(icon.w, 80) << n;
            EXPECT_GE(icon.h, 80) << n;
            int solid = 0;
            for (int y = 0; y < sticker.h; ++y)
                for (int x = 0; x < sticker.w; ++x) solid += sticker.alpha(x, y) > 128;
            EXPECT_GT(solid, sticker.w * sticker.h / 8) << n << ": the sticker is mostly empty";
        }
}
