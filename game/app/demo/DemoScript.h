#pragma once
// The --demo run: an automatic walk through the first screens and one recipe
// that saves a picture of each step. It is a script of the automation contract
// (taps in scene-layer design units), built from one segment per screen.
//
// A recipe scene's segment starts when its scene has just arrived (the fade
// is over) and ends with the tap that leaves it; a scene without a segment is
// walked by tapping its Next button. Add a segment: write a function in a file
// of its own beside this one and put it in the table in DemoSegments.cpp.

#include <sstream>
#include <string>

#include "engine/base/Geometry.h"

class DemoScript {
public:
    DemoScript(const std::string& pictureDir, const zv::Size& visible);

    // --- where things are on this screen ---------------------------------------
    double rx() const { return rx_; }  // visible width / 640
    double ry() const { return ry_; }  // visible height / 1136
    // The centred 640 x 1136 game layer's lower-left corner in the scene layer.
    double layerX() const { return layerX_; }
    double layerY() const { return layerY_; }
    // Where the shelf item panels (flavours, molds, glasses, sticks) start:
    // 0, or more where the phone picture stands centred on a wide screen.
    double panelLeft() const { return panelLeft_; }
    // LongdeviceScaleYDiff: the tall screen's top margin that "−d" points subtract.
    double d() const { return d_; }
    // L(x, y) of the recipe scenes' notation, and a point of the game layer.
    zv::Vec2 L(double x, double y) const { return zv::Vec2(float(x * rx_), float(y * ry_)); }
    zv::Vec2 game(double x, double y) const { return zv::Vec2(float(layerX_ + x), float(layerY_ + y)); }
    // Where a scene-layer point is drawn while a banner squashes the scene
    // (about its top edge, by 1 − banner height / screen height): script taps
    // are screen points, so small targets low on the screen are aimed here.
    zv::Vec2 seen(const zv::Vec2& p) const;
    zv::Vec2 seenGame(double x, double y) const { return seen(game(x, y)); }

    // --- script lines ------------------------------------------------------------
    DemoScript& wait(double seconds);
    DemoScript& tap(const zv::Vec2& p);
    DemoScript& drag(const zv::Vec2& from, const zv::Vec2& to, double seconds);
    DemoScript& line(const std::string& text);  // any other script line
    // Saves the next picture as NN-<name>.png, NN counting the demo's pictures.
    DemoScript& shot(const std::string& name);
    // The recipe frame's Next button at L(575, 1075) − d.
    DemoScript& tapNext();

    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::string dir_;
    double rx_, ry_, layerX_, layerY_, d_, panelLeft_;
    int pictures_ = 0;
};

using DemoSegment = void (*)(DemoScript& demo);

// The segment of a recipe scene; nullptr when it has none.
DemoSegment demoSegmentFor(const char* scene);

// The whole demo of `recipe` (the cart, 1..4): splash, main menu, loading,
// level select, then the recipe's scenes from the scene table to its end; it
// saves its pictures into `pictureDir` (which exists) and ends with quit.
// `visible` is the visible size in design units, known once the game launched.
std::string demoScript(int recipe, const std::string& pictureDir, const zv::Size& visible);
