#include "game/app/demo/DemoScript.h"

// The sticker scene: the panel slides in, a candy, a star and the eyes are
// picked from the three tabs and pressed onto the treat, then Next. Every
// recipe's treat has its body around L(320, 630), also when a banner
// squashes the scene; the icons of a tab stand in a row across the panel at
// L(312, 925), 144 apart.
void demoDecoration(DemoScript& demo) {
    const double cx = 320.0 * demo.rx(), cy = 630.0 * demo.ry();
    const auto onTreat = [&](double dx, double dy) { return zv::Vec2(float(cx + dx), float(cy + dy)); };
    const zv::Vec2 firstIcon(float(312.0 * demo.rx() - 230.0), float(925.0 * demo.ry()));
    // A tab button sits at L(x, 100); a banner squashes the scene towards its
    // top edge by some 8 %, which lifts the low buttons by more than their half
    // height. So each tab is tapped where it stands without a banner and then
    // where it stands with one: the first tap that hits closes the gate, and a
    // miss lands on the empty counter.
    const double high = 1136.0 * demo.ry();
    const auto tab = [&](DemoScript& d, double x) -> DemoScript& {
        const double y = 100.0 * demo.ry();
        return d.tap(demo.L(x, 100)).wait(0.1).tap(zv::Vec2(float(x * demo.rx()), float(high - (high - y) * 0.92)));
    };

    demo.wait(2.3).shot("stickers");
    demo.tap(firstIcon).wait(0.6);
    demo.tap(onTreat(-30, -20)).wait(0.2).tap(onTreat(35, 10)).wait(0.3);
    tab(demo, 310).wait(2.3);
    demo.tap(firstIcon).wait(0.6);
    demo.tap(onTreat(-20, 30)).wait(0.3);
    tab(demo, 510).wait(2.3);
    demo.tap(firstIcon).wait(0.6);
    demo.tap(onTreat(0, -35)).wait(0.5).shot("decorated");
    demo.tapNext().wait(1.5);
}
