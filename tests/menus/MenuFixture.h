#pragma once
// Scenario tests of the menus: the real game start-up runs in the headless
// host on its virtual clock (no GL unless a test asks for pictures), with a
// fresh writable folder and store per test and a recording stand-in for the
// host activity. Tests tap in design units of the scene layer and advance the
// clock; nothing sleeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "tests/support/GateButtons.h"
#include "tests/support/FakeHostActivity.h"
#include "tests/support/GameHarness.h"

namespace menutest {

using FakeHostActivity = testsupport::FakeHostActivity;

struct Device {
    int width;
    int height;
};

// The menus' face of the one game harness (tests/support/GameHarness.h): a
// recording host activity, and no ads unless a test asks for them.
class MenuTest : public ::testing::Test {
protected:
    // Start-up as in the game binary, on a screen of `device` pixels. A second
    // launch in one test starts the process over on the same folder.
    void launch(Device device = {640, 1136}, bool draw = false) {
        zvtest::GameOptions options;
        options.width = device.width;
        options.height = device.height;
        options.draw = draw;
        options.ads = withAds ? "" : zvtest::kNoAds;
        options.fakeHostActivity = true;
        options.date.reset();
        options.seed.reset();
        std::string error;
        ASSERT_TRUE(game_.launch(options, error)) << error;
    }

    // Replaces the running scene at once and lets one frame pass; its clock starts there.
    void show(zv::Scene* scene) { game_.open(scene); }
    double sceneTime() const { return game_.sceneTime(); }
    // Advances the clock to `t` seconds of the scene shown last (nothing when past it).
    void until(double t) { game_.at(t); }

    template <class T>
    T* layer() const {
        return game_.layer<T>();
    }
    bool inFade() const { return game_.inFade(); }
    zv::Scene* runningScene() const { return game_.runningScene(); }

    void wait(double seconds) { game_.wait(seconds); }
    void frames(long long n) { game_.frames(n); }
    void tap(double x, double y) { game_.tap(x, y); }
    void tap(const zv::Vec2& p) { game_.tap(p); }
    void back() { game_.back(); }
    void drag(const zv::Vec2& from, const zv::Vec2& to, double seconds) { game_.drag(from, to, seconds); }
    // Answers the open parental gate once it has settled: the right answer, as a
    // grown-up would, or a wrong one. False when no gate (or no such answer) shows.
    // With `holdFinger` the finger stays down (the answer acts as it touches), so
    // a test can look at the very frame the answer acted in; liftFinger() ends it.
    bool answerGate(bool right = true, bool holdFinger = false) {
        wait(ParentalGate::kSettleSeconds + 0.05);
        const gatetest::GateButtons gate = gatetest::gateButtons();
        const std::optional<zv::Vec2> at = right ? gate.right() : gate.wrong();
        if (!gate.open || !at) return false;
        if (holdFinger) {
            game_.down(*at);
            held_ = *at;
        } else {
            tap(*at);
        }
        return true;
    }
    void liftFinger() { game_.up(held_); }
    double now() const { return game_.now(); }

    std::vector<std::string> effects() const { return game_.effects(); }
    int effectCount(const std::string& file) const {
        const auto list = effects();
        return static_cast<int>(std::count(list.begin(), list.end(), file));
    }
    void clearEffects() { game_.clearEffects(); }
    int hostCalls(const std::string& call) const { return game_.hostCalls(call); }
    std::vector<HostRecord> hostRecords(const std::string& call) const { return game_.hostRecords(call); }

    // Every simulated network has ads (set before launch()).
    bool withAds = false;

    // Persisted int written before start-up runs (for keys start-up keeps).
    void presetInt(const std::string& key, int value) {
        game_.beforeLaunch([key, value](zv::Store& store) { store.setIntegerForKey(key, value); });
    }

    zv::Store& store() const { return game_.store(); }
    bool inputEnabled() const { return game_.inputOn(); }
    const std::filesystem::path& dataDir() const { return game_.dataDir(); }
    FakeHostActivity& hostActivity() { return game_.hostActivity(); }
    zv::HeadlessHost& host() { return game_.host(); }

private:
    zvtest::GameHarness game_;
    zv::Vec2 held_;
};

// A node's box centre in the scene layer (world) coordinates.
inline zv::Vec2 worldCentre(const zv::Node* node) {
    const zv::Rect box = node->getBoundingBox();
    const zv::Vec2 local(box.getMidX(), box.getMidY());
    return node->getParent() ? node->getParent()->convertToWorldSpace(local) : local;
}

}  // namespace menutest
