#include "game/app/demo/DemoScript.h"

// The eating scene: the banner drops in, the treat is bitten all over, and
// after the 31st bite the settings panel unfolds by itself. The recipe ends here.
void demoEatingView(DemoScript& demo) {
    demo.wait(1.7).shot("Eating-banner");
    const double cx = 320.0 * demo.rx(), cy = 568.0 * demo.ry();
    for (int i = 0; i < 31; ++i) {
        const double x = cx - 60.0 + 30.0 * (i % 5), y = cy - 140.0 + 45.0 * (i / 5);
        demo.tap(zv::Vec2(float(x), float(y))).wait(0.15);
        if (i == 5) demo.wait(0.3).shot("Eating-bites");
    }
    demo.wait(1.5).shot("Eating-panel");
}
