#include "game/app/demo/DemoScript.h"
#include "game/app/demo/KitchenDemoPoints.h"

// The ice-shape scene: the jug fills the mold, the fridge opens (10.3 s after
// the scene was made, half a second before this segment starts), the stick is
// dragged in, the freeze, Next.
void demoCandyView2_1(DemoScript& demo) {
    demo.wait(4.0).shot("ice-jug-pours");
    demo.wait(6.1).shot("ice-fridge-open");
    demo.drag(kitchen_demo::seen(demo, 320, 470), kitchen_demo::seen(demo, 330, 700), 0.3)
        .wait(3.0)
        .shot("ice-freezing");
    demo.wait(6.3).shot("ice-frozen");
    demo.tapNext().wait(2.0);
}
