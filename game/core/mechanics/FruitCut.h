#pragma once
// The cutting mechanic: a fruit (a carrot, a lemon) laid out as slices side
// by side that slide in from the left, a blinking cut line at the seam to cut
// next, the knife resting beside it, and a downward swipe of more than 10
// points that makes the cut by itself (the finger does not steer the knife):
// the knife strokes down, the cut-off slice tips away, the next seam is armed
// or, after the last seam, the slices slide out and the next fruit of the
// same kind comes in.
//
// The screen owns the knife and the cut line (made with its node table) and
// its `Drag_Type`; it gives a CutConfig and the slice positions of the fruit
// chosen, then routes touches. The defaults are the fruit scene's constants,
// so a screen names only its slice pictures (unquoted below) and what differs:
//
//   fruit:   constexpr mech::CutConfig kCut{.slicePicture = Frute_%d_%d.png};
//   carrot:  {.slicePicture = carrot_%d.png, .pictureHasKind = false, .removeOldSlices = false}
//   lemon:   {.slicePicture = lemon_Frute_%d.png, .pictureHasKind = false, .zTop = 3,
//             .fruitsPerChoice = 1}
//
//   cutter_ = std::make_unique<mech::FruitCutter>(*this, kCut, Drag_Type,
//                                                  this /*slice parent*/, knife, cutLine);
//   cutter_->onFinished = [this] { parkBowl(); };
//   on a choice:  cutter_->choose(fruit, positions);  then after 1 s Frute_Positon()
//   touchBegan:   if (cutter_->touchBegan(point)) return;
//   touchMoved:   cutter_->touchMoved(point);
//
// `Frute_Positon` and `Line_Funcion` are scheduled on the screen under those
// names, and the touch gate through the frame (`set_touch_on` / `_off`).
// Touch points are in the screen layer (as the frame's hooks give them) and
// compared with the frame's `Touch_Start`; slice positions are in the slice
// parent's space. A swipe is measured from where the touch began, so a knife
// touch that ended without a swipe leaves Drag_Type at 100 and any later
// downward move of more than 10 points cuts.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class RecipeSceneLayer;
namespace zv {
class Node;
class Sprite;
}  // namespace zv

namespace mech {

inline constexpr int kKnifeDrag = 100;

struct CutConfig {
    // Slice pictures: "%d" take (kind, slice) when `pictureHasKind`, else (slice).
    const char* slicePicture = nullptr;
    bool pictureHasKind = true;
    // C1 replaces the previous fruit's slices; false keeps them where they went.
    bool removeOldSlices = true;
    // z-order of slice j is zTop + 1 − j; 0 means the slice count n.
    int zTop = 0;

    float slideFrom = 1000;         // slices start at x − 1000 and leave to x + 1000
    float slideWait = 0.5f;
    const char* slideSound = "fold_1.mp3";
    float slideTime = 0.5f;
    float lineWait = 1.2f;          // cut line to the seam
    float knifeWait = 1.3f;         // knife to the seam + knifeOffset
    zv::Vec2 knifeOffset{50, 50};
    float touchOnAfterLayout = 1.3f;
    int knifeZ = 10;
    bool blinkCutLine = true;       // one blink per second, forever

    float swipe = 10;               // downward travel that cuts (more than)
    float strokeTime = 1.0f;        // knife down by the height of the slice cut
    float cutSoundAt = 0.5f;
    const char* cutSound = "cut.mp3";
    float fallWait = 1.0f;          // the cut-off slice tips away
    float fallTime = 0.2f;
    float fallAngle = -5;
    float fallStep = 20;            // moves left by fallStep × its z-order
    float nextCutAfter = 1.5f;      // Line_Funcion after the swipe
    float touchOnAfterNextCut = 0.2f;

    float slideOutWait = 1.0f;
    float slideOutTime = 0.5f;
    int fruitsPerChoice = 2;
    float nextFruitAfter = 1.5f;    // the next Frute_Positon after a fruit's last cut
};

class FruitCutter {
public:
    FruitCutter(RecipeSceneLayer& scene, const CutConfig& config, int& dragType, zv::Node* sliceParent,
                zv::Sprite* knife, zv::Sprite* cutLine);
    ~FruitCutter();
    FruitCutter(const FruitCutter&) = delete;
    FruitCutter& operator=(const FruitCutter&) = delete;

    // A fruit of `kind` was chosen: its slice home positions (slice 1 first, in
    // the slice parent's space). Cut_Pass = 0. The screen calls Frute_Positon.
    void choose(int kind, std::vector<zv::Vec2> positions);

    // C1: brings the slices in and arms the first seam.
    void Frute_Positon();
    // C3: arms the next seam, or slides the fruit out and brings the next one
    // (or calls onFinished after the last fruit of the choice).
    void Line_Funcion();
    // Schedules Frute_Positon once under its name after `delay` seconds.
    void scheduleFrute_Positon(float delay);

    // A touch began on the knife: Drag_Type = 100. True when it did.
    bool touchBegan(const zv::Vec2& point);
    // A move while Drag_Type is 100 that is more than `swipe` below Touch_Start
    // makes the cut. True when this move cut.
    bool touchMoved(const zv::Vec2& point);

    // Called after the last cut of the last fruit of a choice, as the slices
    // start to slide out.
    std::function<void()> onFinished;
    // Called at every cut (the swipe), with the seam just cut.
    std::function<void(int)> onCut;

    int Cut_No = 0;
    int Cut_Pass = 0;
    int kind() const { return kind_; }
    int sliceCount() const { return int(positions_.size()); }
    // Slice j (1-based) of the current fruit; nullptr outside 1..n.
    zv::Sprite* slice(int j) const;
    // The seam to cut now: right edge of slice Cut_No at the height of the next.
    zv::Vec2 cutPoint() const;
    const CutConfig& config() const { return config_; }

private:
    void cut();
    int sliceZ(int j) const;

    RecipeSceneLayer& scene_;
    CutConfig config_;
    int& dragType_;
    zv::Node* sliceParent_;
    zv::Sprite* knife_;
    zv::Sprite* cutLine_;
    int kind_ = 0;
    std::vector<zv::Vec2> positions_;
    std::vector<zv::Sprite*> slices_;
};

}  // namespace mech
