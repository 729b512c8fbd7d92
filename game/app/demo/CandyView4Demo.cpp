#include <string>

#include "game/app/demo/DemoScript.h"
#include "game/scenes/watermelon/Candy_View_4_Layout.h"

using namespace candy_view_4;

namespace {

// A point of the game layer as the script taps it: where the scene draws it
// while a banner squashes it.
zv::Vec2 game(DemoScript& demo, const zv::Vec2& p) { return demo.seenGame(p.x, p.y); }

// One finger down at `from`, one move to `to`, up: a drag whose only move lands.
void press(DemoScript& demo, const zv::Vec2& from, const zv::Vec2& to) {
    auto xy = [](const zv::Vec2& p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    demo.line("down " + xy(from)).wait(0.05).line("move " + xy(to)).wait(0.05).line("up " + xy(to)).wait(0.05);
}

// The glass from its place onto the fridge's target square; the freeze takes 9 s.
void freeze(DemoScript& demo, const char* frozen) {
    demo.wait(1.9);
    press(demo, game(demo, Glass::kPlace), game(demo, Fridge::kTarget));
    demo.wait(4.0).shot(std::string(frozen) + "-freezing");
    demo.wait(5.1).shot(frozen);
}

// A point of the item row of a panel standing at y 635 (its view 20 above the
// panel's foot, the row at 160 in it), the row slid back to its start.
zv::Vec2 panelItem(DemoScript& demo, double rowX) {
    return game(demo, zv::Vec2(float(demo.panelLeft() + rowX * demo.rx() - demo.layerX()), 635 - 175 + 20 + 160));
}

}  // namespace

// The watermelon scene from the first scoop to the saved treat: four balls,
// juicer 1, glass 1, the juice, a freeze, the milk, stick 1, a freeze, three
// cuts of the lemon, the pieces, the last freeze and Next.
void demoCandyView4(DemoScript& demo) {
    const zv::Vec2 bowl = Scoop::kBowl - zv::Vec2(137, 103);  // the bowl's lower-left corner
    const zv::Vec2 spoon = game(demo, bowl + Scoop::kSpoonRest);
    demo.wait(2.2).shot("melon");
    for (int i = 0; i < 4; ++i) {
        press(demo, spoon, game(demo, Scoop::kHintCircles[i] + Scoop::kProbeOffset));
        if (i == 0) demo.wait(1.2).shot("scooping").wait(2.4);
        else demo.wait(3.6);
    }
    demo.wait(0.6).shot("balls-in-the-bowl");
    demo.tapNext().wait(1.6).shot("two-juicers");

    const JuicerParts& j = Juicer::kParts[0];
    demo.tap(game(demo, j.chooseAt)).wait(1.6);
    demo.tap(game(demo, zv::Vec2(Juicer::kMiddleX, j.start.y) + j.button - zv::Vec2(150, 150))).wait(3.0);
    demo.shot("juicing").wait(3.6).shot("juice");

    demo.tapNext().wait(2.7).shot("glasses");
    demo.tap(panelItem(demo, Glass::kFirstX)).wait(1.1).shot("glass");
    demo.tapNext().wait(3.0).shot("pouring-juice").wait(3.1);
    demo.tapNext();
    freeze(demo, "frozen-juice");
    demo.tapNext().wait(3.0).shot("pouring-milk").wait(3.1);

    demo.tapNext().wait(2.6).shot("sticks");
    demo.tap(panelItem(demo, Stick::kFirstX)).wait(1.6).shot("stick");  // the gate opens 1.5 s after the choice
    demo.tapNext();
    freeze(demo, "frozen-milk");

    demo.tapNext().wait(Lemon::kStartAfter + Lemon::kKnifeWait + 0.3).shot("lemon");
    // The knife waits beside each seam in turn: the right edge of pieces 1, 2, 3.
    const float halfWidths[3] = {27, 16, 16};
    for (int cut = 1; cut <= 3; ++cut) {
        const zv::Vec2 seam(Lemon::kSlicePos[cut].x + halfWidths[cut - 1], Lemon::kSlicePos[cut + 1].y);
        const zv::Vec2 knife = game(demo, seam + Lemon::kKnifeOffset);
        press(demo, knife, knife - zv::Vec2(0, 40));
        demo.wait(cut == 1 ? 0.8 : 1.8);
        if (cut == 1) demo.shot("cutting").wait(1.0);
    }
    demo.wait(2.6).shot("lemon-pieces");
    demo.tapNext().wait(2.1).shot("lemon-in-the-glass");
    demo.tapNext();
    freeze(demo, "treat");
    // Next shows once the treat is at rest, 9.7 s after the drop.
    demo.wait(0.8).tapNext().wait(1.5);
}
