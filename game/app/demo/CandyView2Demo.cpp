#include <string>

#include "game/app/demo/DemoScript.h"
#include "game/app/demo/KitchenDemoPoints.h"

namespace {

// Down at `from`, one move a frame in a line for `frames` frames to `to`, up:
// the stirring and blending sweeps, which count moves rather than distance.
void sweep(DemoScript& demo, const zv::Vec2& from, const zv::Vec2& a, const zv::Vec2& b, int moves,
           const char* midShot) {
    auto at = [](const zv::Vec2& p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    demo.line("down " + at(from));
    for (int i = 0; i < moves; ++i) {
        demo.wait(1.0 / 60.0).line("move " + at(i % 2 ? a : b));
        if (i == moves / 2) demo.shot(midShot);
    }
    demo.wait(1.0 / 60.0).line("up " + at(a)).wait(1.0 / 60.0);
}

}  // namespace

// The carrot kitchen, every phase: two carrots cut, the kettle filled, boiled
// and poured, the clock, the blender, the sieve and three presses, orange
// juice, three squeezes of the lemon, sugar, stirring, and stick 2. The scene
// is a few seconds old when the segment starts, so the knife is armed.
void demoCandyView2(DemoScript& demo) {
    auto g = [&demo](double x, double y) { return kitchen_demo::seen(demo, x, y); };
    const zv::Vec2 knife1 = g(292, 679), knife2 = g(400, 685);
    auto cut = [&](const zv::Vec2& knife) { demo.drag(knife, knife - zv::Vec2(0, 40), 0.2); };
    demo.wait(0.2).shot("kitchen-carrot");
    cut(knife1);
    demo.wait(1.8).shot("kitchen-first-cut");
    cut(knife2);
    demo.wait(4.5);
    cut(knife1);
    demo.wait(1.8);
    cut(knife2);
    demo.wait(4.1).shot("kitchen-carrots-cut");

    demo.tapNext().wait(1.1).shot("kitchen-tub");
    demo.tap(g(375, 475)).wait(2.5).shot("kitchen-filling");
    demo.wait(1.6).tapNext().wait(1.6).shot("kitchen-burner");
    demo.drag(g(528, 621), g(380, 470), 0.3).tap(g(327, 250)).wait(3.5).shot("kitchen-boiling");
    demo.wait(0.6).tapNext().wait(1.1);
    demo.drag(g(494, 709), g(330, 380), 0.3).wait(2.0).shot("kitchen-hot-water");
    demo.wait(6.0).shot("kitchen-clock");
    demo.wait(4.1).tapNext().wait(1.1);

    sweep(demo, g(546, 779), g(300, 470), g(320, 470), 426, "kitchen-blending");
    demo.shot("kitchen-blended");
    demo.tapNext().wait(1.1);
    demo.drag(g(480, 650), g(340, 430), 0.3).wait(2.0).shot("kitchen-straining");
    demo.wait(2.6);
    for (int pass = 1; pass <= 3; ++pass) {
        demo.drag(g(523, 699), g(340, 530), 0.3);
        if (pass == 1)
            demo.wait(1.3).shot("kitchen-pressing").wait(5.8);
        else
            demo.wait(pass < 3 ? 7.1 : 8.6);
    }

    demo.drag(g(515, 723), g(330, 370), 0.3).wait(2.0).shot("kitchen-orange-juice");
    demo.wait(2.6).drag(g(484, 621), g(330, 370), 0.3).wait(0.6);
    demo.tap(g(322, 574)).wait(0.5).shot("kitchen-squeeze").wait(1.1);
    demo.tap(g(322, 574)).wait(1.6).tap(g(322, 574)).wait(2.6);
    demo.drag(g(532, 664), g(330, 370), 0.3).wait(2.0).shot("kitchen-sugar");
    demo.wait(3.1);
    sweep(demo, g(360, 600), g(380, 450), g(390, 460), 260, "kitchen-stirring");
    demo.shot("kitchen-stirred");

    // The stick panel's left edge stands on the screen's; stick 2 follows stick 1 (180 wide) and a
    // 40 gap.
    demo.tapNext().wait(3.6).shot("kitchen-sticks");
    demo.tap(zv::Vec2(float(demo.panelLeft() + 50.0 * demo.rx() + 220.0), g(0, 640).y))
        .wait(0.7)
        .shot("kitchen-stick-chosen");
    demo.wait(0.9).tapNext().wait(1.0);
}
