// Rubbing and stirring progress: stages at their thresholds, and the effect
// through the frame's sound guard at most once per interval while the moves
// keep coming every frame.

#include <gtest/gtest.h>

#include <vector>

#include "MechFixture.h"
#include "game/core/mechanics/Progress.h"

namespace {

using scenetest::SceneHarness;

class ProgressTest : public mechtest::MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        open({});
    }
    mech::RubProgress meter(mech::RubConfig config) {
        return mech::RubProgress(
            std::move(config), [this](const char* f, float g) { return layer->playGuardedEffect(f, g); },
            [this] { return layer->soundGuard(); });
    }
};

TEST_F(ProgressTest, StagesEndAtTheirThresholds) {
    mech::RubProgress stir = meter({.thresholds = {3, 5}});
    std::vector<int> stages;
    stir.onStage = [&](int s) { stages.push_back(s); };
    EXPECT_EQ(stir.step(), 0);
    EXPECT_EQ(stir.step(), 0);
    EXPECT_EQ(stir.step(), 1);
    EXPECT_EQ(stir.movesInStage(), 0);
    EXPECT_EQ(stir.step(), 1);
    EXPECT_EQ(stir.movesInStage(), 1);
    EXPECT_FALSE(stir.done());
    EXPECT_EQ(stir.step(), 2);
    EXPECT_TRUE(stir.done());
    EXPECT_EQ(stir.step(), 2);  // moves after the end change nothing
    EXPECT_EQ(stir.moves(), 5);
    EXPECT_EQ(stages, (std::vector<int>{1, 2}));
}

TEST_F(ProgressTest, TheSoundPlaysAtMostOncePerGuardInterval) {
    struct Case {
        const char* sound;
        float guard;
        int plays;  // over 2.5 s of moves, one per frame
    } cases[] = {
        {"spoonmixing.mp3", 1.0f, 3},        // at 0, 1.0, 2.0
        {"Brush_Sound.mp3", mech::kBrushGuard, 3},  // at 0, 1.1, 2.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        mech::RubProgress rub = meter({.sound = c.sound, .guard = c.guard});
        for (int frame = 0; frame < 150; ++frame) {
            rub.step();
            h.frames(1);
        }
        EXPECT_EQ(SceneHarness::plays(c.sound), c.plays);
        EXPECT_EQ(rub.moves(), 150);
        h.wait(1.2);  // let the guard come down before the next case
    }
    // The brush's second play came 1.1 s after its first.
    std::vector<double> times;
    for (const auto& e : zv::AudioEngine::getInstance()->getPlayedEffects())
        if (e.file == "Brush_Sound.mp3") times.push_back(e.t);
    ASSERT_GE(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], 1.1, 1.5 / 60);
}

}  // namespace
