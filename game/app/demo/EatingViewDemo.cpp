#include "game/app/demo/DemoScript.h"

#include <algorithm>

// The eating scene: the banner drops in, then the treat is eaten bite by bite,
// row by row from its top down, over the box where every recipe's treat
// stands (a bite is at least 50 units across, so a 34 x 32 grid leaves
// nothing), then the rows above it where a sticker may stand up, until only
// the stick is left; after the 31st bite the settings panel unfolds by
// itself. Pictures: the whole treat, after ten bites, and the stick alone.
void demoEatingView(DemoScript& demo) {
    demo.wait(1.7).shot("Eating-banner");
    const double cx = 320.0 * demo.rx();
    // The treats stand between L(x, 380) and L(x, 860), the glass of the
    // watermelon recipe in the game layer's own units.
    const double top = std::max(860.0 * demo.ry(), demo.layerY() + 860.0);
    const double bottom = std::min(380.0 * demo.ry(), demo.layerY() + 380.0);
    // The rows from here down hold the treats' bodies on every screen: they
    // stand some 250 units above the stick's place L(x, 505).
    const double bodyTop = std::max(505.0 * demo.ry() + 250.0, demo.layerY() + 770.0);
    int bites = 0;
    const auto row = [&](double y) {
        for (double x = cx - 136.0; x <= cx + 136.0; x += 34.0) {
            demo.tap(demo.seen(zv::Vec2(float(x), float(y)))).wait(0.05);
            if (++bites == 10) demo.wait(1.2).shot("Eating-ten-bites");
        }
    };
    for (double y = bodyTop; y >= bottom; y -= 32.0) row(y);
    for (double y = bodyTop + 32.0; y <= top; y += 32.0) row(y);
    demo.wait(1.5).shot("Eating-eaten");
}
