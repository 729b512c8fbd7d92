#include "game/app/demo/DemoScript.h"

// The sticker scene: the panel slides in, a candy, a star and the eyes are
// picked from the three tabs and pressed onto the treat, then Next. Every
// recipe's treat has its body around L(320, 630); the icons of a tab stand in
// a row across the panel at L(312, 925), 144 apart; the tab buttons sit low,
// at L(x, 100), so they are aimed where the banner-squashed scene draws them.
void demoDecoration(DemoScript& demo) {
    const auto onTreat = [&](double dx, double dy) { return demo.seen(demo.L(320 + dx, 630 + dy)); };
    const zv::Vec2 firstIcon = demo.seen(zv::Vec2(float(312.0 * demo.rx() - 230.0), float(925.0 * demo.ry())));
    const auto tab = [&](double x) { return demo.seen(demo.L(x, 100)); };

    demo.wait(2.3).shot("stickers");
    demo.tap(firstIcon).wait(0.6);
    demo.tap(onTreat(-30, -20)).wait(0.2).tap(onTreat(35, 10)).wait(0.3);
    demo.tap(tab(310)).wait(2.3);
    demo.tap(firstIcon).wait(0.6);
    demo.tap(onTreat(-20, 30)).wait(0.3);
    demo.tap(tab(510)).wait(2.3);
    demo.tap(firstIcon).wait(0.6);
    demo.tap(onTreat(0, -35)).wait(0.5).shot("decorated");
    demo.tapNext().wait(1.5);
}
