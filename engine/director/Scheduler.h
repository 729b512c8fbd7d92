#pragma once
// Timed calls. A call belongs to a target (usually a node) and has a key (the
// game uses method names: "next_View", "set_touch_on"); the pair names it.
//
// - schedule(fn, target, interval, repeat, delay, paused, key): fn(dt) runs
//   after `delay` seconds (or after `interval` when delay is 0), then every
//   `interval` seconds, `repeat + 1` times in all (REPEAT_FOREVER: until
//   unscheduled). interval 0 means every frame.
// - Scheduling a key that is still pending for the same target REPLACES the
//   pending call: the old callback never runs, timing starts over. A call may
//   re-schedule its own key from inside its callback.
// - Per-frame updates (scheduleUpdate) run before the timed calls, every frame.
// - Calls of a paused target do not advance. Calls keep their scheduling order.
// - A callback, or the destruction of one (it may hold the last reference to a
//   node), may unschedule anything, its own target included.
// - runOnMainThread() may be called from any thread; the queued functions run at
//   the start of the next frame, in order.
//
// Times count on the frame clock with a small tolerance, so "0.5 s" at 60 frames
// a second fires on the 30th frame exactly.

#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zv {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    // Every `interval` seconds until unscheduled.
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key);
    // Once, after `delay` seconds.
    void scheduleOnce(const Callback& callback, void* target, float delay, bool paused,
                      const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(void* target);

    // A per-frame call for the target (one per target; scheduling again replaces it).
    void scheduleUpdate(const Callback& callback, void* target, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // Removes everything (timed calls, updates, pauses, the main-thread queue).
    void unscheduleAll();

    // Pauses stay with the target until resumed (a going-away node resumes to be forgotten).
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void runOnMainThread(std::function<void()> fn);
    // Runs what runOnMainThread queued before this call (the director does it first thing
    // in a frame); functions queued meanwhile wait for the next frame.
    void runMainThreadQueue();
    size_t getMainThreadQueueSize();

    // Advances every call by dt seconds.
    void update(float dt);

    // Multiplies dt (1 = real speed). Negative or non-finite values are ignored.
    void setTimeScale(float scale);
    float getTimeScale() const { return timeScale_; }

    size_t getTimerCount() const;

private:
    struct Timer;
    Timer* findTimer(const void* target, const std::string& key) const;
    void markRemoved(Timer* t);
    void releaseRemovedCallbacks();
    void compact(bool always = false);

    std::vector<Timer*> timers_;   // scheduling order; removed ones stay until a sweep
    std::vector<Timer*> updates_;  // per-frame updates
    // The live calls of each target, so finding or removing them costs what the
    // target owns, not a scan of every call.
    std::unordered_map<const void*, std::vector<Timer*>> byTarget_;
    std::unordered_map<const void*, Timer*> updateOf_;
    // Removed and not yet swept; their callbacks are destroyed as soon as no
    // frame is stepping (a callback may hold the last reference to a node).
    std::vector<Timer*> removedPending_;
    size_t removedInLists_ = 0;
    std::unordered_set<const void*> paused_;
    unsigned long long nextId_ = 1;
    int updating_ = 0;
    bool compacting_ = false;
    unsigned long long frameSerial_ = 0;
    float timeScale_ = 1.f;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace zv
