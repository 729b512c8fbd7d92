/*
 * Exercises timed callbacks: single, repeating and per-frame calls, their cancelling and pausing,
 * the queue for the main thread, and timers deleted while the scheduler is walking them. A timer
 * is identified by its target and a string key, and its callback runs from the frame update once
 * its time is due. The tests move time on with frames() and advance(), where one second is 60
 * frames, and count the calls. Most go through a node in the running scene; the last drives a
 * Scheduler directly and also covers its destruction.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/director/Scheduler.h"

using namespace zv;
using zvtest::EngineTest;

namespace {

// The layer hangs in the running scene because calls of a node outside it wait. The scene owns it,
// so the raw pointer is enough.
class Scheduling : public EngineTest {
protected:
    Node* layer = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        layer = Node::create();
        runScene()->addChild(layer);
    }
};

}  // namespace

TEST_F(Scheduling, OnceFiresOnItsFrameAndOnlyOnce) {
    // The frame is the delay times 60, so 0.1 s means frame 6, and rounding in the summed frame
    // times must not push it to frame 7. A zero delay still waits for the next frame.
    struct Case { float delay; int frame; } cases[] = {{0.5f, 30}, {1.f, 60}, {0.f, 1}, {1.f / 60.f, 1}, {0.1f, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        int calls = 0;
        layer->scheduleOnce([&](float) { ++calls; }, c.delay, "next_View");
        EXPECT_TRUE(layer->isScheduled("next_View"));
        // Stops one frame short to catch an early call. For frame 1 this is zero frames, which
        // shows that scheduling itself never calls back.
        frames(c.frame - 1);
        EXPECT_EQ(calls, 0);
        frames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(layer->isScheduled("next_View"));
        frames(120);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(Scheduling, CancelByKey) {
    int a = 0, b = 0;
    layer->scheduleOnce([&](float) { ++a; }, 0.5f, "set_touch_on");
    layer->scheduleOnce([&](float) { ++b; }, 0.5f, "Frute_Positon");
    advance(0.25f);
    layer->unschedule("set_touch_on");
    // Cancelling an unknown key does nothing and leaves the other timer alone.
    layer->unschedule("no such key");
    advance(1.f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// A pending call under the same key is replaced: the old callback never runs and
// the timing starts again.
TEST_F(Scheduling, RescheduleReplacesThePendingCall) {
    std::vector<std::string> log;
    layer->scheduleOnce([&](float) { log.push_back("first"); }, 1.f, "Line_Funcion");
    advance(0.5f);
    layer->scheduleOnce([&](float) { log.push_back("second"); }, 1.f, "Line_Funcion");
    advance(0.75f);  // 1.25 s after the first: it would have fired
    EXPECT_TRUE(log.empty());
    // Completes the second call's own full second, 1.5 s after the first was scheduled.
    advance(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    // The same key on another target is another call.
    Node* other = Node::create();
    layer->addChild(other);
    int mine = 0, theirs = 0;
    layer->scheduleOnce([&](float) { ++mine; }, 0.1f, "k");
    other->scheduleOnce([&](float) { ++theirs; }, 0.1f, "k");
    advance(0.2f);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 1);
}

TEST_F(Scheduling, CallMayRescheduleItsOwnKey) {
    int calls = 0;
    // Needs a named std::function so that the body can pass it on again. It is captured by
    // reference, so the variable must live as long as any pending copy.
    std::function<void(float)> again = [&](float) {
        // Schedules under the key of the timer that is firing right now. Ending that timer must
        // not remove its successor. Calls 1 and 2 schedule again, call 3 does not, so the total
        // stays at 3.
        if (++calls < 3) layer->scheduleOnce(again, 0.5f, "again");
    };
    layer->scheduleOnce(again, 0.5f, "again");
    advance(0.5f);
    EXPECT_EQ(calls, 1);
    advance(0.5f);
    EXPECT_EQ(calls, 2);
    advance(2.f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(layer->isScheduled("again"));
}

TEST_F(Scheduling, IntervalRepeatAndDelay) {
    // With interval 0.1, repeat 2 and delay 0.5 the calls fall at 0.5, 0.6 and 0.7 s: one by 0.55
    // s, all three by 1 s. An interval of zero means one call per frame, so half a second gives
    // 30.
    struct Case { float interval; unsigned repeat; float delay; float run; int expected; } cases[] = {
        {0.1f, Scheduler::REPEAT_FOREVER, 0.f, 1.f, 10},
        {0.1f, 2, 0.f, 1.f, 3},         // repeat + 1 times
        {0.1f, 2, 0.5f, 0.55f, 1},      // first after the delay
        {0.1f, 2, 0.5f, 1.f, 3},
        {0.f, Scheduler::REPEAT_FOREVER, 0.f, 0.5f, 30},  // every frame
        {0.f, 4, 0.f, 1.f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << "/" << c.repeat << "/" << c.delay);
        int calls = 0;
        layer->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "tick");
        advance(c.run);
        EXPECT_EQ(calls, c.expected);
        // Ends the endless cases before the counter they refer to goes out of scope.
        layer->unschedule("tick");
    }
}

TEST_F(Scheduling, PerFrameUpdate) {
    // Sums dt besides counting, which ties the number of updates to the time passed: 30 steps of
    // 1/60 s make 0.5 s.
    struct Counter : Node {
        int updates = 0;
        float total = 0;
        void update(float dt) override {
            ++updates;
            total += dt;
        }
    };
    auto* c = new Counter();
    c->autorelease();
    layer->addChild(c);
    c->scheduleUpdate();
    advance(0.5f);
    EXPECT_EQ(c->updates, 30);
    EXPECT_NEAR(c->total, 0.5f, 1e-4);
    c->unscheduleUpdate();
    advance(0.5f);
    EXPECT_EQ(c->updates, 30);
}

TEST_F(Scheduling, PauseAndResumePerTarget) {
    int calls = 0;
    layer->schedule([&](float) { ++calls; }, 0.f, "tick");
    frames(5);
    layer->pause();
    frames(5);
    EXPECT_EQ(calls, 5);
    // Frames missed during the pause are not made up: the count goes from 5 to 10, not to 15.
    layer->resume();
    frames(5);
    EXPECT_EQ(calls, 10);
}

TEST_F(Scheduling, CallsOfANodeNotInTheSceneWait) {
    Node* loose = Node::create();
    // With no parent, only this reference keeps the node alive once the pool lets go of it.
    RefPtr<Node> hold(loose);
    int calls = 0;
    loose->scheduleOnce([&](float) { ++calls; }, 0.1f, "x");
    advance(1.f);
    EXPECT_EQ(calls, 0);
    // Joining the running scene sets the waiting timer going, without scheduling it again.
    layer->addChild(loose);
    advance(0.1f);
    EXPECT_EQ(calls, 1);
}

// Removing a node with cleanup stops its actions and scheduled calls, down its subtree.
TEST_F(Scheduling, RemovalWithCleanupStopsEverything) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup);
        Node* parent = Node::create();
        Node* child = Node::create();
        parent->addChild(child);
        layer->addChild(parent);
        RefPtr<Node> holdParent(parent), holdChild(child);
        int calls = 0;
        parent->scheduleOnce([&](float) { ++calls; }, 0.2f, "a");
        child->schedule([&](float) { ++calls; }, 0.f, "b");
        child->runAction(MoveBy::create(1.f, Vec2(100, 0)));
        // One frame is enough for the child's per-frame call but not for the parent's at 0.2 s, so
        // exactly one call is counted and both nodes still have work pending.
        frames(1);
        EXPECT_EQ(calls, 1);
        parent->removeFromParentAndCleanup(cleanup);
        advance(1.f);
        EXPECT_EQ(calls, 1);  // not running: nothing advances either way
        // Without cleanup the timer and the action stay registered but stand still; with it they
        // are gone, for the child as well as for the removed parent.
        EXPECT_EQ(child->isScheduled("b"), !cleanup);
        EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        // Put back without cleanup, it carries on.
        layer->addChild(parent);
        advance(0.5f);
        EXPECT_EQ(calls > 1, !cleanup);
        parent->removeFromParent();
    }
}

TEST_F(Scheduling, UnscheduleInsideACallbackOfAnother) {
    int a = 0, b = 0;
    layer->schedule([&](float) {
        ++a;
        // Scheduled first, a runs first and cancels b within the same frame, so b must be skipped
        // although the sweep is already under way. In later frames the key is unknown and the call
        // does nothing.
        layer->unschedule("b");
    }, 0.f, "a");
    layer->schedule([&](float) { ++b; }, 0.f, "b");
    frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);
}

TEST_F(Scheduling, MainThreadQueueRunsAtTheStartOfTheNextFrame) {
    std::vector<int> order;
    std::atomic<int> queued{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // Only the queue is shared between the threads. The vector is touched when the
                // functions run, on the main thread, so it needs no lock.
                director()->getScheduler()->runOnMainThread([&order, t] { order.push_back(t); });
                ++queued;
            }
        });
    for (auto& th : threads) th.join();
    // All threads have finished and still nothing has run: queued functions wait for a frame.
    EXPECT_TRUE(order.empty());
    // Queued before the frame's timed calls run.
    int seenInTimer = -1;
    // A zero delay makes this timer due in the very next frame, where it must already see all 4 *
    // 25 = 100 entries.
    layer->scheduleOnce([&](float) { seenInTimer = static_cast<int>(order.size()); }, 0.f, "t");
    frames(1);
    EXPECT_EQ(order.size(), 100u);
    EXPECT_EQ(seenInTimer, 100);
    // A function queued from the queue waits one frame.
    int later = 0;
    // A frame runs only what was queued before it began. Otherwise a function that keeps queueing
    // itself would never let the frame end.
    director()->getScheduler()->runOnMainThread([&] {
        director()->getScheduler()->runOnMainThread([&] { ++later; });
    });
    frames(1);
    EXPECT_EQ(later, 0);
    frames(1);
    EXPECT_EQ(later, 1);
}

TEST_F(Scheduling, NullCallbackAndBadTimesAreHarmless) {
    layer->scheduleOnce(nullptr, 1.f, "x");
    // A null callback is refused when scheduled, so no frame ever tries to call it.
    EXPECT_FALSE(layer->isScheduled("x"));
    int calls = 0;
    layer->scheduleOnce([&](float) { ++calls; }, -5.f, "neg");
    // Both bad delays count as due at once. NaN needs care, since each ordered comparison with it
    // is false and a plain "elapsed >= delay" would never come true.
    layer->scheduleOnce([&](float) { ++calls; }, std::nanf(""), "nan");
    frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(Scheduling, StoppedAnimationFreezesTime) {
    int calls = 0;
    layer->scheduleOnce([&](float) { ++calls; }, 0.5f, "x");
    director()->stopAnimation();
    advance(2.f);
    EXPECT_EQ(calls, 0);
    // Stopped frames are not even counted, so the 2 s leave no trace.
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startAnimation();
    advance(0.5f);
    EXPECT_EQ(calls, 1);
}

// A timer's callback may hold the last reference to a node that has timers of its
// own: deleting the finished timer deletes the node, whose destructor unschedules
// in the middle of the sweep. Each timer must still be deleted exactly once.
TEST_F(Scheduling, CallbackHoldingTheLastReferenceToANodeWithTimers) {
    // The ways the holding timer can go: it fires, it is cancelled between frames, it cancels
    // itself while running, or its target loses all timers at once. Those that fire get 0.2 s; the
    // others get 10 s, so they are still pending when cancelled after half a second.
    enum class Ends { Finishes, UnscheduledOutsideAFrame, UnscheduledInsideItsCall, AllForTarget };
    for (Ends ends : {Ends::Finishes, Ends::UnscheduledOutsideAFrame, Ends::UnscheduledInsideItsCall,
                      Ends::AllForTarget}) {
        SCOPED_TRACE(static_cast<int>(ends));
        Node* bar = Node::create();
        layer->addChild(bar);
        int barCalls = 0;
        bar->schedule([&](float) { ++barCalls; }, 0.f, "tick");
        bar->scheduleOnce([&](float) { ++barCalls; }, 5.f, "later");
        RefPtr<Node> last(bar);
        bar->removeFromParentAndCleanup(false);  // only the callback below keeps it now
        bar = nullptr;
        int fired = 0;
        // The closure carries its own counted reference, so the node lives exactly as long as this
        // callback once the test lets go of "last".
        layer->scheduleOnce([held = last, &fired, ends, this](float) {
            ++fired;
            // Cancels the timer whose closure is executing. The closure, and the node it holds,
            // must survive until the call returns.
            if (ends == Ends::UnscheduledInsideItsCall) layer->unschedule("hide_loading");
        }, ends == Ends::Finishes || ends == Ends::UnscheduledInsideItsCall ? 0.2f : 10.f,
            "hide_loading");
        last.reset();
        advance(0.5f);
        if (ends == Ends::UnscheduledOutsideAFrame) layer->unschedule("hide_loading");
        if (ends == Ends::AllForTarget) director()->getScheduler()->unscheduleAllForTarget(layer);
        advance(0.5f);
        EXPECT_EQ(fired, ends == Ends::Finishes || ends == Ends::UnscheduledInsideItsCall ? 1 : 0);
        EXPECT_FALSE(layer->isScheduled("hide_loading"));
        // Zero also covers the node's own "tick" and "later" timers, which shows that its
        // destructor ran and removed them.
        EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
    }
}

// The same with a plain target, and the scheduler itself going away last.
TEST(SchedulerAlone, DestructorThatUnschedulesDuringTheSweepOrTeardown) {
    struct Owner {
        Owner(Scheduler& sch, int* d) : s(sch), deaths(d) {}
        Scheduler& s;
        int* deaths;
        // Calls back into the scheduler while that is deleting the timer that held this object, so
        // the scheduler must cope with its list changing at that moment, even inside its own
        // destructor.
        ~Owner() {
            s.unscheduleAllForTarget(this);
            ++*deaths;
        }
    };
    int deaths = 0;
    {
        Scheduler s;
        for (int i = 0; i < 3; ++i) {
            auto owner = std::make_shared<Owner>(s, &deaths);
            // The owner is the target of two timers but is kept alive only by the closure of the
            // third below. That one has the scheduler as its target, so the owner's destructor
            // does not cancel it.
            s.schedule([](float) {}, owner.get(), 0.f, false, "own");
            s.scheduleUpdate([](float) {}, owner.get(), false);
            // The keys must differ, since the target is the same and an equal key would replace
            // the pending timer.
            s.scheduleOnce([owner](float) {}, &s, 0.1f, false, "hold" + std::to_string(i));
        }
        // Not due within this test, so its owner dies only when the scheduler is destroyed.
        s.scheduleOnce([o = std::make_shared<Owner>(s, &deaths)](float) {}, &s, 99.f, false,
                       "kept till the end");
        // Ten frames are about 0.167 s, past the 0.1 s of the holding timers. They finish, their
        // owners die and take two timers each along, so one of the ten timers remains.
        for (int f = 0; f < 10; ++f) s.update(1.f / 60.f);
        EXPECT_EQ(deaths, 3);
        EXPECT_EQ(s.getTimerCount(), 1u);
    }
    // The fourth owner died at the closing brace above, with the scheduler. The counter is
    // declared outside that block because the destructor still writes to it then.
    EXPECT_EQ(deaths, 4);
}
