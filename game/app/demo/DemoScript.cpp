#include "game/app/demo/DemoScript.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/Sprite.h"
#include "game/core/ItemPanel.h"

#include "game/core/Globals.h"
#include "game/host/SimulatedHost.h"
#include "game/menus/Level_Screen.h"
#include "platform/common/LaunchOptions.h"
#include "game/scenes/SceneTable.h"

DemoScript::DemoScript(const std::string& pictureDir, const zv::Size& visible) : dir_(pictureDir) {
    rx_ = visible.width / 640.0;
    ry_ = visible.height / 1136.0;
    layerX_ = visible.width > 640.0 ? (visible.width - 640.0) * 0.5 : 0.0;
    layerY_ = visible.height > 1136.0 ? (visible.height - 1136.0) * 0.5 : 0.0;
    // The tall screen's top margin of start-up's screen fit.
    d_ = visible.height > 1136.0 + 45.0 ? 45.0 : 0.0;
    // The shelf panels' left edge: the screen's, unless the phone picture
    // stands in the middle of a screen too narrow for the wide one.
    panelLeft_ = 0.0;
    if (isPad) {
        const zv::Sprite* wide = zv::Sprite::create("HM_panel_IPAD.png");
        const zv::Sprite* phone = zv::Sprite::create("HM_panel.png");
        if (wide && phone && !ItemPanel::fitsTheScreen(wide->getContentSize().width))
            panelLeft_ = std::max(0.0, (visible.width - phone->getContentSize().width) * 0.5);
    }
}

namespace {

// The squash the simulated banner gives every scene: any network that fills
// shows a banner of the same height (Unity has none).
double bannerSquash() {
    bool banner = false;
    for (const auto& [network, fill] : zv::LaunchOptions::current().ads)
        banner = banner || (network != "unity" && fill == zv::AdFill::Fill);
    if (!banner || !(CurscreenSize.height > 0.f)) return 1.0;
    const double r = 1.0 - TestAdOverlay::bannerHeightPixels() / CurscreenSize.height;
    return r < 0.5 ? 0.5 : r;
}

}  // namespace

zv::Vec2 DemoScript::seen(const zv::Vec2& p) const {
    const double top = 1136.0 * ry_;
    return zv::Vec2(p.x, float(top - (top - p.y) * bannerSquash()));
}

DemoScript& DemoScript::wait(double seconds) {
    out_ << "wait " << seconds << "\n";
    return *this;
}

DemoScript& DemoScript::tap(const zv::Vec2& p) {
    out_ << "tap " << p.x << " " << p.y << "\n";
    return *this;
}

DemoScript& DemoScript::drag(const zv::Vec2& from, const zv::Vec2& to, double seconds) {
    out_ << "drag " << from.x << " " << from.y << " " << to.x << " " << to.y << " " << seconds << "\n";
    return *this;
}

DemoScript& DemoScript::line(const std::string& text) {
    out_ << text << "\n";
    return *this;
}

DemoScript& DemoScript::shot(const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++pictures_);
    // File names without spaces, so shells and tools take them as they are.
    std::string file = name;
    for (char& c : file)
        if (c == ' ') c = '-';
    out_ << "shot " << dir_ << "/" << number << "-" << file << ".png\n";
    return *this;
}

DemoScript& DemoScript::tapNext() { return tap(zv::Vec2(float(575.0 * rx_), float(1075.0 * ry_ - d_))); }

namespace {

// What a child meets first: the splash, the main menu once its entrance has
// played, the loading screen after Play, the level select once its street has
// panned to the last cart; then back along the street to the recipe's cart.
// Taps go where the screens put things: Play at (317, 252); the carts in the
// street, which starts at the centred game layer. The targets are large, so a
// banner squash of a few per cent still lands inside them.
void menus(DemoScript& demo, int cart) {
    demo.wait(1.0).shot("splash");
    demo.wait(7.0).shot("main-menu");  // the menu opens at 2.5 s and takes taps 5.1 s later
    demo.tap(zv::Vec2(float(317.0 * demo.rx()), float(252.0 * demo.ry())));
    demo.wait(2.5).shot("loading");     // 1 s to leave, a 0.5 s fade, then the bar fills
    demo.wait(6.5).shot("level-select");  // the bar ends at 3 s; the street pans for 4 s
    // Four drags to the right bring the street back to its start (it snaps there),
    // then the carts further along are brought in one street width (640) each.
    const float streetY = float(600.0 * demo.ry());
    for (int i = 0; i < 4; ++i) demo.drag(zv::Vec2(60, streetY), zv::Vec2(610, streetY), 0.3);
    const zv::Vec2 cart1 = demo.game(Level_Screen::Street::kCarts[0].x, Level_Screen::Street::kCarts[0].y);
    const zv::Vec2 place = Level_Screen::Street::kCarts[cart - 1];
    // Drag the street left until the cart stands where cart 1 stood.
    float shift = place.x - Level_Screen::Street::kCarts[0].x;
    while (shift > 0.f) {
        const float step = shift > 500.f ? 500.f : shift;
        demo.drag(zv::Vec2(560, streetY), zv::Vec2(560 - step, streetY), 0.3);
        shift -= step;
    }
    demo.wait(0.5).tap(zv::Vec2(cart1.x, demo.game(0, place.y).y));
    demo.wait(4.5);  // 0.6 s to leave, the fade, a panel's 2 s opening scroll
}

// A scene without a segment of its own (a stand-in): its Next, once shown.
void walkByNext(DemoScript& demo, const char* scene) {
    demo.wait(2.3).shot(std::string(scene)).tapNext().wait(1.5);
}

}  // namespace

std::string demoScript(int recipe, const std::string& pictureDir, const zv::Size& visible) {
    DemoScript demo(pictureDir, visible);
    const CartRecipe* cart = cartRecipe(recipe);
    if (!cart) cart = cartRecipe(1);
    menus(demo, cart->cart);
    const int level = cart->whichLevel;
    const char* scene = firstSceneOfLevel(level);
    for (int guard = 0; scene && guard < 16; ++guard) {
        if (DemoSegment segment = demoSegmentFor(scene))
            segment(demo);
        else
            walkByNext(demo, scene);
        const RecipeFrameRow* row = findRecipeFrame(scene);
        scene = row ? row->next.forLevel(level) : nullptr;
    }
    // The state at the end beside the pictures: what a run leaves in its dump
    // and host record can be read (and checked for anything private) afterwards.
    demo.line("dump " + pictureDir + "/state.json");
    demo.line("quit");
    return demo.text();
}
