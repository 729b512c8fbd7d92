#include <string>

#include "game/app/demo/DemoScript.h"

// The painting board: the treat brushes a zigzag over the board (the trail
// runs 110 above the finger), tab 1's third board is picked, tab 2 is opened
// and two heart stamps are placed; then Next.
void demoDrowView(DemoScript& demo) {
    demo.wait(3.2).shot("Drow-board");  // panel and tabs are in, tab 1's row home
    const double cx = 320.0 * demo.rx(), cy = 568.0 * demo.ry() - 110.0;
    const zv::Vec2 treat = demo.seen(demo.L(562, 369));
    // Points as the banner-squashed scene draws them.
    auto at = [&](double dx, double dy) {
        const zv::Vec2 p = demo.seen(zv::Vec2(float(cx + dx), float(cy + dy)));
        return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    demo.line("down " + std::to_string(treat.x) + " " + std::to_string(treat.y));
    demo.wait(0.05);
    // Across and back, three rows, 12 units a frame.
    for (int row = 0; row < 3; ++row) {
        const double y = 110.0 - 110.0 * row;
        for (int i = 0; i <= 25; ++i) {
            const double x = (row % 2 == 0 ? -150.0 + 12.0 * i : 150.0 - 12.0 * i);
            demo.line("move " + at(x, y));
            demo.wait(1.0 / 60.0);
        }
    }
    demo.shot("Drow-brushing");
    demo.line("up " + at(-150, -110)).wait(0.3);

    // The panel's rows stand 20 in from the left of the 600-wide panel at
    // L(312, 925); icon j is centred 50 + 140·(j − 1) along the row.
    auto icon = [&](int j) {
        return demo.seen(zv::Vec2(float(312.0 * demo.rx() - 280.0 + 50.0 + 140.0 * (j - 1)),
                                  float(925.0 * demo.ry())));
    };
    demo.tap(icon(3)).wait(0.8).shot("Drow-new-board");
    demo.tap(demo.seen(demo.L(420, 100))).wait(2.2);  // tab 2: the stamps slide in
    demo.tap(icon(2)).wait(0.6);
    demo.tap(demo.seen(zv::Vec2(float(cx - 60), float(cy + 180))))
        .tap(demo.seen(zv::Vec2(float(cx + 70), float(cy + 60))))
        .wait(0.7);
    demo.shot("Drow-stamps");
    demo.tapNext().wait(1.5);
}
