#pragma once
// A small recipe scene for the mechanics' tests: a bare frame (Next button and
// sparkle, no background, no panel) whose nodes a test builds with the node
// table and whose touch hooks a test routes to the mechanic it plays. Played
// through the headless host on the virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/scene/Scene.h"
#include "game/core/RecipeFrame.h"
#include "scenes/SceneHarness.h"

namespace mechtest {

inline constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";
inline constexpr double kFrame = 1.0 / 60.0;

inline constexpr RecipeFrameRow kFixtureRow{
    "MechFixture", nullptr, TouchPick::First, /*gameLayer*/ false, /*hintHand*/ false,
    /*nextButton*/ true, /*nextHides*/ false, /*gate*/ 0.f, NextScenes{}};

class FixtureLayer : public RecipeSceneLayer {
public:
    explicit FixtureLayer(std::function<void(FixtureLayer&)> build)
        : RecipeSceneLayer(kFixtureRow), build_(std::move(build)) {}

    std::function<void(const TouchPoint&)> began, moved, ended;
    int Drag_Type = 0;

    using RecipeSceneLayer::playGuardedEffect;
    using RecipeSceneLayer::showCompletion;

protected:
    bool buildScene() override {
        if (build_) build_(*this);
        return true;
    }
    void touchBegan(const TouchPoint& t) override {
        if (began) began(t);
    }
    void touchMoved(const TouchPoint& t) override {
        if (moved) moved(t);
    }
    void touchEnded(const TouchPoint& t) override {
        if (ended) ended(t);
    }

private:
    std::function<void(FixtureLayer&)> build_;
};

class MechTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenetest::HarnessOptions options;
        options.ads = kNoAds;
        std::string error;
        ASSERT_TRUE(h.start(options, error)) << error;
    }

    // Opens the fixture built by `build`; the clock then stands at 0 for `at`.
    FixtureLayer* open(std::function<void(FixtureLayer&)> build) {
        h.open(sceneWithNewLayer(new FixtureLayer(std::move(build)), "MechFixture"));
        layer = h.layer<FixtureLayer>();
        t0 = h.now();
        return layer;
    }

    // Marks now as t = 0 of a timeline.
    void mark() { t0 = h.now(); }
    // Advances to `t` seconds after the mark.
    void at(double t) {
        const long long n = std::llround((t0 + t - h.now()) * 60.0);
        if (n > 0) h.frames(n);
    }
    // The scene layer point as a touch position for the host.
    zv::Vec2 screen(const zv::Vec2& layerPoint) const { return layer->convertToWorldSpace(layerPoint); }

    scenetest::SceneHarness h;
    FixtureLayer* layer = nullptr;
    double t0 = 0;
};

}  // namespace mechtest
