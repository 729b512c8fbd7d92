/*
 * Runs engine actions on a node in a live scene and checks the node's position, scale, angle,
 * opacity and visibility, or how often a callback ran. The tests drive time by hand: frames(n) for
 * short frames, advance(t) for a span of seconds, and director()->mainLoop(dt) where the exact
 * length of one frame matters. An action is started with runAction and then stepped by these
 * calls, so the order of starting, stepping and checking decides the expected numbers. The easing
 * curves are also checked as plain functions, without a node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/actions/Actions.h"

using namespace zv;
using zvtest::EngineTest;

namespace {

// Gives each test a fresh node with no actions, at position (0, 0), under a running scene. Actions
// wait while their node is outside a scene, so the node has to be attached before time is stepped.
class Actions : public EngineTest {
protected:
    // A plain pointer: the scene it was added to keeps the node alive. A test that takes the node
    // out of the scene must hold its own RefPtr.
    Node* node = nullptr;
    void SetUp() override {
        // The base set-up comes first, because runScene() and the director belong to the
        // environment it prepares.
        EngineTest::SetUp();
        Scene* s = runScene();
        node = Node::create();
        s->addChild(node);
    }
};

}  // namespace

// End states are exact even when the last frame overshoots the duration.
TEST_F(Actions, EndStatesAreExactAfterOvershoot) {
    // One action and the end state it must reach. The expected values assume the state the loop
    // sets before each case, so MoveBy (10, 20) from (100, 100) gives (110, 120).
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    } cases[] = {
        {"MoveTo", [] { return MoveTo::create(0.1f, Vec2(33.3f, -7.7f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(33.3f, -7.7f)); }},
        {"MoveBy", [] { return MoveBy::create(0.1f, Vec2(10, 20)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 120)); }},
        {"ScaleTo xy", [] { return ScaleTo::create(0.1f, 0.9f, 1.7f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.9f); EXPECT_EQ(n->getScaleY(), 1.7f); }},
        {"ScaleBy", [] { return ScaleBy::create(0.1f, 2.f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 2.f); EXPECT_EQ(n->getScaleY(), 2.f); }},
        {"RotateBy", [] { return RotateBy::create(0.1f, 45.f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 45.f); }},
        {"FadeTo", [] { return FadeTo::create(0.1f, 77); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        {"FadeOut", [] { return FadeOut::create(0.1f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"JumpTo", [] { return JumpTo::create(0.1f, Vec2(5, 6), 80.f, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 6)); }},
        {"eased MoveTo", [] { return EaseElasticOut::create(MoveTo::create(0.1f, Vec2(1, 2))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 2)); }},
        {"bounced MoveTo", [] { return EaseBounceIn::create(MoveTo::create(0.1f, Vec2(3, 4))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(3, 4)); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every property a case may change is set back here. Otherwise a FadeOut or a relative
        // move would leak into the cases after it.
        node->setPosition(100, 100);
        node->setScale(1.f);
        node->setRotation(0);
        node->setOpacity(255);
        node->runAction(c.make());
        // The first 0.07 s stays inside the 0.1 s duration, and the second step crosses the end by
        // 0.04 s. The checks use exact equality, so progress must be held at 1 and not carried
        // past it.
        director()->mainLoop(0.07f);
        director()->mainLoop(0.07f);  // 0.14 s: past the end
        c.check(node);
        // A finished action is dropped by the node, so the next case starts with none running.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// Sixty steps of 1/60 s must add up to a full second despite float rounding: the move is still
// running after 59 frames and ends on the 60th, not on a 61st.
TEST_F(Actions, SixtyFramesMakeOneSecond) {
    node->runAction(MoveTo::create(1.f, Vec2(600, 0)));
    frames(59);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_LT(node->getPositionX(), 600.f);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 600.f);
}

TEST_F(Actions, MidwayValues) {
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    node->runAction(FadeTo::create(1.f, 55));
    advance(0.5f);
    // Both actions run side by side. Half way, the move has covered 100 * 0.5 = 50 and the fade
    // has gone from 255 to 255 + (55 - 255) * 0.5 = 155.
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3);
    EXPECT_EQ(node->getOpacity(), 155);
}

// From the current angle taken modulo 360, by the difference corrected once:
// nearby targets the short way, a target two turns away still a full spin.
TEST_F(Actions, RotateToTurnsByTheOnceCorrectedDifference) {
    // The start angle is first brought into 0 to 360, then 360 is added to or taken from the
    // difference at most once. For -30 to 900 the start is 330, the difference 570, and one
    // correction makes the turn 210. The end is the target's remainder by 360 with its sign kept:
    // 900 ends at 180, -170 stays -170.
    struct Case { float from, to, turn, end; } cases[] = {
        {0, 900, 540, 180},  {350, 900, 190, 180}, {-30, 900, 210, 180},
        {0, 0, 0, 0},        {350, 0, 10, 0},      {-30, 0, 30, 0},
        {0, 720, 360, 0},    {10, 350, -20, 350},  {720, 90, 90, 90},
        {170, -170, 20, -170}, {0, -30, -30, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.5f, c.to));
        advance(0.25f);
        float start, diff;
        // computeTurn supplies the start angle as the action sees it, which can differ from c.from
        // by whole turns. The halfway check needs that value: from -30 to 900 it expects 330 + 105
        // = 435.
        RotateTo::computeTurn(c.from, c.to, start, diff);
        EXPECT_FLOAT_EQ(diff, c.turn);
        EXPECT_NEAR(node->getRotation(), start + diff / 2, 1e-3);
        advance(0.5f);
        EXPECT_FLOAT_EQ(node->getRotation(), c.end);
        // Same visible angle as the target.
        const float a = std::fmod(std::fmod(node->getRotation() - c.to, 360.f) + 360.f, 360.f);
        // An angle a hair below the target comes out near 360 and not near 0, so the nearer of the
        // two distances is tested.
        EXPECT_NEAR(std::fmin(a, 360.f - a), 0.f, 1e-3);
    }
}

TEST_F(Actions, BlinkStoppedMidwayRestoresVisibility) {
    for (bool visibleAtStart : {true, false}) {
        SCOPED_TRACE(visibleAtStart);
        node->setVisible(visibleAtStart);
        Action* blink = node->runAction(Blink::create(1.f, 5));
        bool sawChange = false;
        for (int i = 0; i < 17; ++i) {
            frames(1);
            // Shows that the blink really changed the visibility. Without this, a blink that did
            // nothing would pass the restore checks.
            sawChange |= node->isVisible() != visibleAtStart;
        }
        EXPECT_TRUE(sawChange);
        node->stopAction(blink);
        EXPECT_EQ(node->isVisible(), visibleAtStart);
        // Also when it is stopped with everything else, or runs to its end.
        node->runAction(Blink::create(1.f, 3));
        // Stopped after 7 of its 60 frames, so stopAllActions has to restore the visibility just
        // as stopAction does.
        frames(7);
        node->stopAllActions();
        EXPECT_EQ(node->isVisible(), visibleAtStart);
        node->runAction(Blink::create(0.5f, 3));
        advance(1.f);
        EXPECT_EQ(node->isVisible(), visibleAtStart);
    }
}

TEST_F(Actions, BlinkForeverStoppedKeepsTheOriginalVisibility) {
    node->setVisible(true);
    Action* a = node->runAction(RepeatForever::create(Blink::create(0.2f, 2)));
    // 47 frames are about 0.78 s, so the 0.2 s blink is in its fourth pass. Each restart must keep
    // the first visibility and not take over whatever the blink was showing at that moment.
    for (int i = 0; i < 47; ++i) frames(1);  // across several restarts
    node->stopAction(a);
    EXPECT_TRUE(node->isVisible());
}

// Instant actions at a boundary run exactly once and in order, with the time
// of a frame split between the actions on either side.
TEST_F(Actions, SequenceSplitsTimeExactly) {
    std::vector<std::string> log;
    // The callback copies its label but refers to the log, which must therefore outlive the
    // running sequence.
    auto mark = [&](std::string s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    node->setPosition(0, 0);
    node->runAction(Sequence::create(mark("a"), MoveTo::create(0.5f, Vec2(50, 0)), mark("b"), mark("c"),
                                     MoveBy::create(0.5f, Vec2(0, 100)), mark("d"), nullptr));
    // The first frame runs "a" and then spends its 1/60 s on the first move.
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    director()->mainLoop(0.6f);  // ends the first move and runs 0.1 s + 1/60 s of the second
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(node->getPositionX(), 50.f);
    // 1/60 + 0.6 s have passed and the first move took 0.5 s of it. The remaining 0.1167 s of the
    // second move's 0.5 s gives y of about 23.3.
    EXPECT_NEAR(node->getPositionY(), 100.f * (0.1f + 1.f / 60.f) / 0.5f, 1e-3);
    director()->mainLoop(5.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(node->getPosition(), Vec2(50, 100));
    // A finished sequence must not fire its last callback again on later frames.
    frames(3);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Actions, SequenceOfSpawns) {
    std::vector<std::string> log;
    node->setPosition(0, 0);
    // A spawn lasts as long as its longest child: 0.5 s for the first and 1 s for the second, so
    // "end" is due at 1.5 s.
    node->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.25f, 2.f),
                      CallFunc::create([&] { log.push_back("s1"); })),
        Spawn::create(MoveBy::create(0.5f, Vec2(0, 10)), FadeTo::create(1.f, 0)),
        CallFunc::create([&] { log.push_back("end"); })));
    advance(0.25f);
    EXPECT_EQ(node->getScale(), 2.f);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-3);
    EXPECT_EQ(log, (std::vector<std::string>{"s1"}));
    advance(0.25f);
    EXPECT_EQ(node->getPositionX(), 10.f);
    advance(0.5f);
    // The second spawn lasts as long as its fade: the move is done, the fade half way.
    EXPECT_EQ(node->getPositionY(), 10.f);
    // Half of 255 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    EXPECT_TRUE(log.size() == 1);
    advance(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"s1", "end"}));
}

TEST_F(Actions, RepeatCountsAndZeroLengthRepeats) {
    int calls = 0;
    auto count = [&] { return CallFunc::create([&] { ++calls; }); };
    // Repeats that take no time finish within the first frame: two calls in a sequence, three
    // times over, make 6. The timed case needs 0.1 s a pass, so it has no call after one frame and
    // all 4 after 0.4 s.
    struct Case { const char* name; std::function<Action*()> make; int afterFirstFrame; int atEnd; } cases[] = {
        {"instant x5", [&] { return Repeat::create(count(), 5); }, 5, 5},
        {"instant x0", [&] { return Repeat::create(count(), 0); }, 0, 0},
        {"zero-length sequence x3",
         [&] { return Repeat::create(Sequence::create(count(), count()), 3); }, 6, 6},
        {"timed x4", [&] { return Repeat::create(Sequence::create(DelayTime::create(0.1f), count()), 4); }, 0, 4},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        node->runAction(c.make());
        frames(1);
        EXPECT_EQ(calls, c.afterFirstFrame);
        advance(1.f);
        EXPECT_EQ(calls, c.atEnd);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// An endless repeat of something that takes no time could never use up a frame. It is held to one
// pass per frame, so 10 frames give 10 calls.
TEST_F(Actions, RepeatForeverOfZeroLengthRunsOncePerFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    frames(10);
    EXPECT_EQ(calls, 10);
    node->stopAllActions();
    frames(3);
    EXPECT_EQ(calls, 10);
}

TEST_F(Actions, RepeatForeverCatchesUpOnALongFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    // One frame of 0.55 s holds five full passes of 0.1 s. The time left after each pass must
    // carry into the next, or only one call would be made.
    director()->mainLoop(0.55f);
    EXPECT_EQ(calls, 5);
}

TEST_F(Actions, RemoveSelfInASequenceStopsTheRest) {
    int after = 0;
    // Keeps the node alive once its parent lets go of it, since the checks below still read it.
    RefPtr<Node> keep(node);
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { ++after; })));
    advance(0.5f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, CallbackStoppingItsOwnNodeIsSafe) {
    int after = 0;
    // The callback clears the node's actions while one of them is being stepped. The rest of this
    // sequence must not run, and the separate MoveBy must be gone as well.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    node->runAction(MoveBy::create(1.f, Vec2(1, 1)));
    frames(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// An action started from inside another action's step begins on the next frame,
// whichever node comes first in the manager's order.
TEST_F(Actions, ActionsStartedDuringAFrameBeginNextFrame) {
    Node* other = Node::create();
    node->getParent()->addChild(other);
    // Each node starts a move on the other, so whichever is stepped first, one of the moves is
    // added to a node whose turn is still to come in this frame.
    node->runAction(CallFunc::create([other] { other->runAction(MoveBy::create(1.f, Vec2(60, 0))); }));
    other->runAction(CallFunc::create([this] { node->runAction(MoveBy::create(1.f, Vec2(60, 0))); }));
    frames(1);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(other->getPositionX(), 0.f);
    frames(1);
    // One frame of a 60-unit, one-second move is 1 unit; a move that had already begun in the
    // frame before would show 2.
    EXPECT_NEAR(node->getPositionX(), 1.f, 1e-4);
    EXPECT_NEAR(other->getPositionX(), 1.f, 1e-4);
}

TEST_F(Actions, RunningTheSameActionTwiceRunsACopy) {
    Node* other = Node::create();
    node->getParent()->addChild(other);
    auto* move = MoveTo::create(0.2f, Vec2(9, 9));
    node->runAction(move);
    Action* second = other->runAction(move);
    ASSERT_NE(second, nullptr);
    // The first node is still using the action, so the second gets a separate object with its own
    // target and progress.
    EXPECT_NE(second, move);
    advance(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(9, 9));
    EXPECT_EQ(other->getPosition(), Vec2(9, 9));
}

TEST_F(Actions, BadArgumentsDoNotCrash) {
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    // A failed create inside a sequence is skipped.
    int calls = 0;
    // The cast gives the null the type of a failed create. It must not be taken as the end of the
    // list: the callback after it still runs once.
    node->runAction(Sequence::create(static_cast<FiniteTimeAction*>(nullptr), CallFunc::create([&] { ++calls; })));
    node->runAction(Sequence::create());
    node->runAction(Blink::create(0.5f, 0));
    // Even with a negative duration and jump count, the jump must land on its full offset, which
    // the position check below relies on.
    node->runAction(JumpBy::create(-1.f, Vec2(1, 1), 10, -2));
    advance(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(1, 1));
}

TEST_F(Actions, TagsAndCounts) {
    auto* a = MoveBy::create(1.f, Vec2(1, 0));
    a->setTag(7);
    node->runAction(a);
    node->runAction(DelayTime::create(1.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // The same pointer comes back, so the node runs the action it was given. Stopping by tag then
    // removes this one and leaves the delay.
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, PausedNodeDoesNotAdvance) {
    node->runAction(MoveTo::create(1.f, Vec2(60, 0)));
    node->pause();
    advance(1.f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    node->resume();
    advance(0.5f);
    // The second spent paused does not count: only the 0.5 s after resume moves the node, to 30
    // and not to the end at 60.
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
}

TEST_F(Actions, ActionsOfANodeNotYetInTheSceneWaitForIt) {
    Node* later = Node::create();
    // No parent owns the node yet, so this reference keeps it alive while time is stepped.
    RefPtr<Node> hold(later);
    later->runAction(MoveTo::create(0.5f, Vec2(10, 0)));
    advance(1.f);
    EXPECT_EQ(later->getPositionX(), 0.f);
    node->addChild(later);
    advance(1.f);
    EXPECT_EQ(later->getPositionX(), 10.f);
}

// The curves at a few points (the usual elastic and bounce shapes).
TEST(Easing, CurvesAtKnownPoints) {
    // The bounce curves take only the time. bounceIn mirrors bounceOut, so at 0.5 it is 1 -
    // 0.765625 = 0.234375.
    struct Case { const char* name; float (*f)(float); float t, expected; } cases[] = {
        {"bounceOut", ease::bounceOut, 0.f, 0.f},
        {"bounceOut", ease::bounceOut, 0.25f, 0.47265625f},
        {"bounceOut", ease::bounceOut, 0.5f, 0.765625f},
        {"bounceOut", ease::bounceOut, 0.8f, 0.94f},
        {"bounceOut", ease::bounceOut, 1.f, 1.f},
        {"bounceIn", ease::bounceIn, 0.5f, 0.234375f},
        {"bounceIn", ease::bounceIn, 1.f, 1.f},
        {"bounceInOut", ease::bounceInOut, 0.5f, 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.f(c.t), c.expected, 1e-4) << c.name << " at " << c.t;

    // The elastic curves also take a period. With 0.3, elasticOut at 0.15 is 1 + 2^-1.5, about
    // 1.354, and elasticIn at 0.85 is its mirror, 1 - 1.354 = -0.354.
    struct ECase { const char* name; float (*f)(float, float); float t, period, expected; } ecases[] = {
        {"elasticOut", ease::elasticOut, 0.f, 0.3f, 0.f},
        {"elasticOut", ease::elasticOut, 1.f, 0.3f, 1.f},
        {"elasticOut", ease::elasticOut, 0.075f, 0.3f, 1.f},  // first crossing of 1 at period/4
        {"elasticOut", ease::elasticOut, 0.15f, 0.3f, 1.f + std::pow(2.f, -1.5f)},  // first overshoot
        {"elasticIn", ease::elasticIn, 1.f, 0.3f, 1.f},
        {"elasticIn", ease::elasticIn, 0.85f, 0.3f, -std::pow(2.f, -1.5f)},
        {"elasticInOut", ease::elasticInOut, 0.5f, 0.3f, 0.5f},
        {"elasticInOut", ease::elasticInOut, 1.f, 0.45f, 1.f},
    };
    for (const auto& c : ecases)
        EXPECT_NEAR(c.f(c.t, c.period), c.expected, 1e-4) << c.name << " at " << c.t;
    // A nonsense period falls back to the usual one instead of dividing by zero.
    EXPECT_NEAR(ease::elasticOut(0.15f, 0.f), ease::elasticOut(0.15f, 0.3f), 1e-6);
}

TEST_F(Actions, EasedActionFollowsItsCurve) {
    node->runAction(EaseBounceOut::create(MoveTo::create(1.f, Vec2(100, 0))));
    advance(0.5f);
    // bounceOut(0.5) is 0.765625, which over 100 units gives 76.5625.
    EXPECT_NEAR(node->getPositionX(), 76.5625f, 0.01f);
    node->stopAllActions();
    node->setPosition(0, 0);
    node->runAction(EaseElasticOut::create(MoveTo::create(1.f, Vec2(100, 0)), 0.3f));
    advance(0.15f);
    // The curve is about 1.354 here, so x is near 135. Values above 1 must reach the inner move
    // without being cut off.
    EXPECT_GT(node->getPositionX(), 100.f);  // overshoots
}
