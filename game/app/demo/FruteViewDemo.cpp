#include "game/app/demo/DemoScript.h"
#include "game/scenes/fruit/FruteTables.h"

// The fruit scene: the strawberry (icon 1) is chosen and both strawberries are
// cut at their two seams, Next brings the mold and the bowl, which is poured
// over it, the second Next the fridge, into which the mold is dragged; the
// frozen candy comes out and the third Next leaves.
//
// The strawberry's slices are 60, 76 and 60 wide, so its seams are 30 and 106
// right of x0 = 216·rx. The knife is touched at its centre, 50 up and right of
// the seam; on wide screens the fruit stands LongdeviceScaleXDiff further
// right, which the knife's 120-wide box still covers.
void demoFruteView(DemoScript& demo) {
    using K = Frute_View_Layout;
    const frute_tables::FruitRow& strawberry = *frute_tables::fruit(1);
    const double x0 = strawberry.X * demo.rx();
    const zv::Vec2 knife1(float(x0 + 30 + K::kKnifeOffset), float(strawberry.y[1] * demo.ry() + K::kKnifeOffset));
    const zv::Vec2 knife2(float(x0 + 106 + K::kKnifeOffset), float(strawberry.y[2] * demo.ry() + K::kKnifeOffset));
    const zv::Vec2 down(0, 40);
    auto cutStrawberry = [&](bool shots) {
        demo.drag(knife1, knife1 - down, 0.2);
        if (shots) demo.wait(1.3).shot("first-cut").wait(0.5);
        else demo.wait(1.8);  // the next seam is armed 1.7 s after a swipe
        demo.drag(knife2, knife2 - down, 0.2);
    };

    demo.wait(2.0).shot("fruits");
    // Icon 1 stands 70 right of the panel's left edge (the panel is 600 wide at L(312, 925)).
    demo.tap(zv::Vec2(float(K::kPanelX * demo.rx() - 300 + 70), float(K::kPanelY * demo.ry())));
    demo.wait(2.6).shot("knife");
    cutStrawberry(true);
    demo.wait(4.6);  // the second strawberry's knife is ready 4.3 s after the last swipe
    cutStrawberry(false);
    demo.wait(4.2).shot("bowl-parked");

    demo.tapNext().wait(2.3).shot("mold-and-bowl");
    demo.drag(demo.L(K::kBowlX, K::kBowlY), demo.L(K::kBowlDropX + 20, K::kBowlDropY + 20), 0.4);
    demo.wait(0.8).shot("pouring");
    demo.wait(1.5).shot("poured");

    demo.tapNext().wait(2.6).shot("fridge");
    demo.drag(demo.L(K::kMoldX, K::kMoldY), demo.L(K::kCandyX + 20, K::kCandyY + 20), 0.4);
    demo.wait(3.6).shot("freezing");
    demo.wait(6.0).shot("frozen-candy");  // Next shows 9 s after the drop
    demo.tapNext().wait(2.5);             // leaves 1.5 s after the press, then the fade
}
