#include "game/app/demo/DemoScript.h"
#include "game/scenes/fruit/Candy_View_1.h"

// The flavour scene: the bottles slide past, bottle 1 is tapped (its row
// stands at y 640 of a 1136-high screen, from x 50), it pours for 6.5 s, Next.
void demoCandyView1(DemoScript& demo) {
    demo.shot("flavours");
    demo.tap(zv::Vec2(float(demo.panelLeft() + 50.0 * demo.rx()), float(640.0 * demo.ry())));
    demo.wait(3.5).shot("pouring");
    demo.wait(3.5).shot("poured");  // the pour ends and Next shows 6.5 s after the tap
    demo.tapNext().wait(1.5);
}
