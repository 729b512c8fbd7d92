/*
 * Starts the kitchen scene in a harness and drives it with simulated touches and counted frames,
 * so that every run gives the same times. Progress lives in the scene itself, reached through k,
 * and the play helpers therefore have to be called in story order, each continuing from the state
 * the last one left. Their waits are set slightly longer than the scene's animations, because
 * touches made while its input gate is closed are ignored. Points are given in the game layer and
 * converted to world points just before each touch, which keeps them valid on any screen size.
 */
#pragma once
// Plays the carrot kitchen and the ice-shape scene on the virtual clock. The
// play* helpers do each phase the way a child would (touches at the places and
// times the scene gives), so a test can jump to the phase it checks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/kitchen/Candy_View_2.h"
#include "game/scenes/kitchen/Candy_View_2_1.h"
#include "scenes/SceneHarness.h"

namespace kitchentest {

using scenetest::centreOf;
using scenetest::SceneHarness;
inline constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

class KitchenTest : public ::testing::Test {
  protected:
    void SetUp() override { launch(640, 1136); }

    // `draw` renders frames, for the pictures of shot().
    void launch(int w, int h, bool draw = false) {
        scenetest::HarnessOptions options;
        options.width = w;
        options.height = h;
        options.ads = kNoAds;
        options.draw = draw;
        device_ = std::to_string(w) + "x" + std::to_string(h);
        std::string error;
        // A failed ASSERT leaves only this function, but since launch() is called from SetUp(),
        // the test framework then skips the test body and k is never used as null.
        ASSERT_TRUE(h_.start(options, error)) << error;
        Which_Level = 2;
        // Zero means that no stick has been chosen yet. The globals outlive a single test, so they
        // are set again before each scene is made.
        Candy_2_Shape = 0;
        h_.open(makeRecipeScene("Candy_View_2"));
        k = h_.layer<Candy_View_2>();
        ASSERT_NE(k, nullptr);
        t0 = h_.now();
    }

    // --- clock --------------------------------------------------------------------
    // Advances to `t` seconds after `from`.
    void at(double from, double t) {
        // The wait is worked out from the current time, so frames spent on touches since `from`
        // are included and errors do not add up. If the moment has already passed, nothing
        // happens.
        const long long n = std::llround((from + t - h_.now()) * 60.0);
        if (n > 0) h_.frames(n);
    }
    void wait(double s) { h_.wait(s); }
    double now() const { return h_.now(); }

    // --- touches, in game layer points ----------------------------------------------
    zv::Vec2 world(const zv::Vec2& game) const {
        return k->nodes().game->convertToWorldSpace(game);
    }
    void tapAt(const zv::Vec2& game) { h_.tap(world(game)); }
    // centreOf() already gives a world point, so unlike tapAt() this needs no conversion.
    void tapNode(const zv::Node* node) { h_.tap(centreOf(node)); }
    void tapNext() { h_.tap(centreOf(k->nextButton())); }
    // Down at `from`, one move a frame in a straight line for `seconds`, up.
    void dragGame(const zv::Vec2& from, const zv::Vec2& to, double seconds = 0.3) {
        h_.down(world(from));
        // The default 0.3 s makes 18 moves. At least one move is made even for a duration of zero,
        // so the drag always reaches its end point.
        const int n = std::max(1, int(std::lround(seconds * 60)));
        for (int i = 1; i <= n; ++i) {
            h_.frames(1);
            h_.move(world(from + (to - from) * (float(i) / n)));
        }
        // One more frame passes before the release, so the scene has dealt with the final position
        // when the finger lifts.
        h_.frames(1);
        h_.up(world(to));
        h_.frames(1);
    }
    void dragNode(const zv::Node* node, const zv::Vec2& to, double seconds = 0.3) {
        dragGame(k->nodes().game->convertToNodeSpace(centreOf(node)), to, seconds);
    }
    // A downward stroke that starts on the knife; returns the time of the cut.
    double cut() {
        const zv::Vec2 from = k->nodes().game->convertToNodeSpace(centreOf(k->nodes().knife));
        // Stays at -1 if Drag_Type is still 100 after the whole stroke. This local hides the
        // method at() inside the function.
        double at = -1;
        h_.down(world(from));
        for (int i = 1; i <= 12; ++i) {
            h_.frames(1);
            // Each move goes 2.5 points further down. The fourth reaches exactly 10, which is not
            // enough, so the fifth, at 12.5, makes the cut and the rest of the 30 points have no
            // further effect.
            h_.move(world(from - zv::Vec2(0, 2.5f * i)));
            if (at < 0 && k->Drag_Type != 100) at = now();
        }
        h_.frames(1);
        h_.up(world(from - zv::Vec2(0, 30)));
        h_.frames(1);
        return at;
    }

    // --- the phases, played ------------------------------------------------------------
    void playCarrots() {
        at(t0, 2.4);
        shot("01_carrot");
        for (int carrot = 0; carrot < 2; ++carrot) {
            cut();
            wait(1.8);
            if (carrot == 0) shot("02_first_cut");
            cut();
            // After the first carrot the next one has to slide in, which needs 4.5 s. After the
            // second, 4.1 s is enough for Next to show and the gate to open.
            wait(carrot == 0 ? 4.5 : 4.1);
        }
        shot("03_carrots_cut");
    }
    void playWater() {
        tapNext();
        wait(1.1);
        shot("04_tub");
        tapAt(zv::Vec2(375, 475));  // the tub's tap
        wait(2.5);
        shot("05_filling");
        // Together with the 2.5 s before the picture this makes 4.1 s, just past the 4 s the
        // kettle takes to fill.
        wait(1.6);
    }
    void playBoiling() {
        tapNext();
        wait(1.6);
        shot("06_burner");
        dragNode(k->nodes().looseLid, zv::Vec2(380, 470));
        // The order matters, because the knob does nothing until the lid is on the kettle.
        tapNode(k->nodes().burnerButton);
        wait(3.5);
        shot("07_boiling");
        wait(0.6);
    }
    void playSoaking() {
        tapNext();
        wait(1.1);
        dragNode(k->nodes().kettle, zv::Vec2(330, 380));
        wait(2.0);
        shot("08_hot_water");
        wait(6.0);
        shot("09_clock");
        // The three waits add up to 12.1 s, just past the moment the clock closes and input is
        // open again.
        wait(4.1);
    }
    // Sweeps the blender through the bowl for `moves` moves.
    void sweep(int moves, const char* midShot = nullptr) {
        h_.down(centreOf(k->nodes().blenderPanel));
        for (int i = 0; i < moves; ++i) {
            h_.frames(1);
            // The blade swings between two points, so every frame has a real move and each call
            // counts as one sweep.
            h_.move(world(zv::Vec2(float(i % 2 ? 300 : 320), 470)));
            if (midShot && i == moves / 2) shot(midShot);
        }
        h_.frames(1);
        h_.up(world(zv::Vec2(300, 470)));
        h_.frames(1);
    }
    void playBlending() {
        tapNext();
        wait(1.1);
        // Five layers of 85 sweeps make 425, and one more is to spare.
        sweep(426, "10_blending");
        shot("11_blended");
    }
    void playStraining() {
        tapNext();
        wait(1.1);
        dragNode(k->nodes().juiceBowl, zv::Vec2(340, 430));
        wait(2.0);
        shot("12_straining");
        wait(2.6);
        for (int pass = 1; pass <= 3; ++pass) {
            dragNode(k->nodes().grill, zv::Vec2(340, 530));
            if (pass == 1) {
                wait(1.3);
                shot("13_pressing");
                wait(5.8);
            } else {
                // The last pass needs 1.5 s more, because the sieve leaves and the orange juice
                // arrives before the gate opens.
                wait(pass < 3 ? 7.1 : 8.6);
            }
        }
    }
    void playFlavour() {
        dragNode(k->nodes().orangeJuice, zv::Vec2(330, 370));
        wait(2.0);
        shot("14_orange_juice");
        wait(2.6);
        dragNode(k->nodes().lemonPanel, zv::Vec2(330, 370));
        wait(0.6);
        for (int i = 0; i < 3; ++i) {
            tapNode(k->nodes().lemon);
            if (i == 0) {
                wait(0.5);
                shot("15_squeeze");
                wait(1.1);
            } else {
                wait(1.6);
            }
        }
        // With the 1.6 s after the third squeeze this makes 2.6 s, when the sugar has reached its
        // place and can be dragged.
        wait(1.0);
        dragNode(k->nodes().sugar, zv::Vec2(330, 370));
        wait(2.0);
        shot("16_sugar");
        wait(3.1);
    }
    // Stirs with the spoon for `moves` moves over the bowl.
    void stir(int moves, const char* midShot = nullptr) {
        h_.down(centreOf(k->nodes().spoon));
        for (int i = 0; i < moves; ++i) {
            h_.frames(1);
            // The spoon also alternates between two points over the bowl, so the number of moves
            // is exactly the number of stirs counted.
            h_.move(world(zv::Vec2(float(i % 2 ? 380 : 390), float(i % 2 ? 450 : 460))));
            if (midShot && i == moves / 2) shot(midShot);
        }
        h_.frames(1);
        h_.up(world(zv::Vec2(380, 450)));
        h_.frames(1);
    }
    void playToSticks() {
        playCarrots();
        playWater();
        playBoiling();
        playSoaking();
        playBlending();
        playStraining();
        playFlavour();
        stir(260, "17_stirring");
        shot("18_stirred");
        tapNext();
        wait(3.6);
        shot("19_sticks");
    }

    // With ZV_KITCHEN_SHOTS=DIR set, saves the screen as DIR/<device>_<name>.png.
    void shot(const std::string& name) {
        const char* dir = std::getenv("ZV_KITCHEN_SHOTS");
        // Returns quietly when no folder is given or frames are not drawn, so the play helpers can
        // ask for pictures in every test at no cost.
        if (!dir || !*dir || !h_.host().isDrawing()) return;
        std::string error;
        EXPECT_TRUE(h_.host().shot(std::string(dir) + "/" + device_ + "_" + name + ".png", error))
            << error;
    }

    SceneHarness h_;
    std::string device_;
    // Set by launch() and not cleared when the kitchen is left. After that, tests have to use the
    // new layer from h_.layer().
    Candy_View_2* k = nullptr;
    double t0 = 0;
};

}  // namespace kitchentest
