#include <cmath>
#include <string>

#include "engine/scene/Sprite.h"
#include "game/app/demo/DemoScript.h"
#include "game/scenes/finishing/Coco_Layer.h"

// The chocolate scene: chocolate 1 from the panel, three taps on the bar,
// stirring round the pot, Next for the bowl, the treat dragged down into it, the dip, and
// the Next that saves the coated treat. Touches go where the scene puts
// things; the drags sweep through their targets, so a banner's squash of a
// few per cent still meets them.
void demoCocoLayer(DemoScript& demo) {
    using K = Coco_Layer_Layout;
    // Chocolate 1 rests at (80, 50) in the panel's row once the panel is in.
    const zv::Sprite* panel = zv::Sprite::create(kChocolatePanel.panelPicture);
    const zv::Size size = panel ? panel->getContentSize() : zv::Size(600, 190);
    const zv::Vec2 panelIn = demo.L(K::kPanelIn.writtenX, K::kPanelIn.writtenY);
    const zv::Vec2 icon(float(panelIn.x - size.width * 0.5 + kChocolatePanel.scrollPosition.x +
                              kChocolatePanel.firstX),
                        float(panelIn.y - size.height * 0.5 + kChocolatePanel.scrollPosition.y + kChocolatePanel.itemY));
    // The scene arrives 0.5 s after it was made; its gate opens 2.2 s after that.
    demo.wait(1.9).shot("chocolates");
    demo.tap(icon).wait(1.2);

    const zv::Vec2 bar = demo.L(320, 653);
    demo.tap(bar).wait(0.5).shot("bar-broken").wait(0.8);
    demo.tap(bar).wait(1.3);
    demo.tap(bar).wait(1.3);
    demo.wait(1.0).shot("spoon");

    // The spoon taken from its rest and stirred round the pot, as a child's
    // finger goes, until every layer shows (about 700 moves over the pot).
    const zv::Vec2 spoon(float(360 * demo.rx()), float(600 * demo.ry() + demo.d()));
    const double cx = 320 * demo.rx(), cy = 400 * demo.ry() + demo.d();
    auto point = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
    demo.line("down " + point(spoon.x, spoon.y));
    for (int i = 0; i < 1200; ++i) {
        const double a = i * 0.15;
        demo.line("move " + point(cx + 80 * std::cos(a), cy + 40 * std::sin(a))).wait(1.0 / 60.0);
        if (i == 300) demo.shot("stirring");
    }
    demo.line("up " + point(cx, cy)).wait(0.6).shot("stirred");

    demo.tapNext().wait(1.7).shot("bowl");
    // The treat waits at L(325, 836); it drops when held 200 above the bowl.
    demo.drag(demo.L(325, 836), demo.L(320, 380), 1.0);
    demo.wait(1.0).shot("dipping");
    demo.wait(6.2).shot("coated");
    demo.tapNext().wait(1.5);
}
