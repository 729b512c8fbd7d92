#include "game/app/demo/DemoScript.h"
#include "game/scenes/fruit/Candy_View_3.h"

// The layered mold: the first mold, an apple cut twice and poured, flavour 1;
// the fridge; a pink blossom's seven flowers; flavour 3; the fridge; the first
// candy, flavour 1, the first stick, the fridge; Next. Every choice is an odd
// item, which the daily relock leaves free. Points are on the board (the
// centred game layer) unless they are panel rows that start at the screen's
// left edge.
void demoCandyView3(DemoScript& demo) {
    using namespace candy3;
    const double rowY = 640;  // the mold, bottle and stick rows on their shelf
    // Item n of such a row: the first at firstX·rx, each next one a width plus the gap on.
    auto rowItem = [&](double firstX, double after = 0) {
        return zv::Vec2(float(demo.panelLeft() + firstX * demo.rx() + after), float(demo.layerY() + rowY));
    };
    // The item panel's row: its view starts 32 from the board's left, icon 1 at 50
    // in it; icons are 100 wide, 40 apart.
    auto icon = [&](int j) { return demo.game(32 + 50 + 140 * (j - 1), 925); };
    auto dragOnBoard = [&](zv::Vec2 from, zv::Vec2 to) {
        demo.drag(demo.seenGame(from.x, from.y), demo.seenGame(to.x, to.y), 0.4);
    };
    auto freeze = [&] {
        demo.tapNext().wait(2.2).shot("fridge");
        dragOnBoard({320, 370}, {326, 700});
        demo.wait(4.0).shot("freezing");
        demo.wait(5.5).shot("frozen");
    };
    auto pour = [&](double afterFirst) {
        demo.tapNext().wait(2.2).shot("bottles");
        demo.tap(rowItem(50, afterFirst));
        demo.wait(3.5).shot("pouring");
        demo.wait(3.3).shot("poured");
    };

    demo.wait(1.2).shot("molds");
    demo.tap(rowItem(100));  // mold 1
    demo.wait(1.2).shot("mold");

    // Layer 1: an apple (fruit 3, two slices: one cut a fruit, two fruits).
    demo.tapNext().wait(2.6).shot("fruits");
    demo.tap(icon(3));
    const zv::Vec2 knife = Piece_Pos(3, 1) + zv::Vec2(78 / 2 + 50, Piece_Pos(3, 2).y - Piece_Pos(3, 1).y + 50);
    demo.wait(2.6).shot("slices");
    dragOnBoard(knife, knife - zv::Vec2(0, 40));
    demo.wait(0.8).shot("cut");
    demo.wait(4.0);
    dragOnBoard(knife, knife - zv::Vec2(0, 40));
    demo.wait(4.0).shot("bowl parked");
    demo.tapNext().wait(2.2).shot("bowl");
    dragOnBoard({488, 630}, {330, 608});
    demo.wait(0.8).shot("bowl pouring");
    demo.wait(1.8).shot("fruit in");
    pour(0);  // flavour 1 to 30 %
    freeze();

    // Layer 2: the pink blossom's seven small flowers, tapped into the mold.
    demo.tapNext().wait(2.6).shot("flower kinds");
    demo.tap(icon(1));
    demo.wait(1.2).shot("flowers");
    for (int k = 1; k <= Flower_Count(1); ++k) {
        const zv::Vec2 p = Flower_Pos(1, k);
        demo.tap(demo.seenGame(p.x, p.y)).wait(0.15);
    }
    demo.wait(1.2).shot("flowers in");
    pour(2 * (110 + 40));  // flavour 3 (bottles are 110 wide, 40 apart) to 50 %
    freeze();

    // Layer 3: candy 1, flavour 1 to the top, stick 1.
    demo.tapNext().wait(2.6).shot("candies");
    demo.tap(icon(1));
    demo.wait(1.3).shot("candy in");
    pour(0);
    demo.tapNext().wait(2.2).shot("sticks");
    demo.tap(rowItem(50));
    demo.wait(1.7).shot("stick in");  // touch comes back 1.5 s after the choice
    freeze();
    demo.wait(0.6).shot("candy");
    demo.tapNext().wait(2.2);
}
