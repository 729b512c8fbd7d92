/*
 * Matches a recipe scene's name to the function that writes its part of the demo script.
 * demoScript asks for each scene it reaches and runs the function it gets, or taps Next when it
 * gets nullptr. Table order does not matter, since the names all differ.
 */
#include <cstring>

#include "game/app/demo/DemoScript.h"

// The segments, one per recipe scene that has one (each in its own file).
void demoCandyView1(DemoScript& demo);
void demoFruteView(DemoScript& demo);
void demoCandyView2(DemoScript& demo);
void demoCandyView2_1(DemoScript& demo);
void demoCandyView4(DemoScript& demo);
void demoCandyView3(DemoScript& demo);
void demoCocoLayer(DemoScript& demo);
void demoDecoration(DemoScript& demo);
void demoDrowView(DemoScript& demo);
void demoEatingView(DemoScript& demo);

namespace {

struct SegmentEntry {
    const char* scene;
    DemoSegment segment;
};

constexpr SegmentEntry kSegments[] = {
    {"Candy_View_1", &demoCandyView1},
    {"Frute_View", &demoFruteView},
    {"Candy_View_2", &demoCandyView2},
    {"Candy_View_2_1", &demoCandyView2_1},
    {"Candy_View_4", &demoCandyView4},
    {"Candy_View_3", &demoCandyView3},
    {"Coco_Layer", &demoCocoLayer},
    {"Decoration", &demoDecoration},
    {"Drow_View", &demoDrowView},
    {"Eating_View", &demoEatingView},
};

}  // namespace

DemoSegment demoSegmentFor(const char* scene) {
    // The match is exact, case included. strcmp needs a real string, so scene must not be null;
    // demoScript's loop ends before passing one.
    for (const SegmentEntry& entry : kSegments)
        if (std::strcmp(entry.scene, scene) == 0) return entry.segment;
    return nullptr;
}
