#include "engine/director/Scheduler.h"

#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"

namespace zv {
namespace {
// Frame times add up in floats: a call due within this much is due now.
constexpr float kTimeEpsilon = 1e-5f;
// A long frame fires an interval call at most this many times.
constexpr int kMaxFiresPerFrame = 100;

float sanitize(float v) { return (std::isfinite(v) && v > 0.f) ? v : 0.f; }
}  // namespace

struct Scheduler::Timer {
    void* target = nullptr;
    std::string key;
    Callback fn;
    float interval = 0.f;
    unsigned int repeat = 0;
    float delay = 0.f;
    float elapsed = 0.f;
    unsigned int fired = 0;
    bool useDelay = false;
    bool removed = false;
    bool isUpdate = false;
    unsigned long long id = 0;
    unsigned long long skipFrame = 0;  // scheduled during this update: starts next frame
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // A callback going away may release a node that unschedules itself: take the
    // lists out first so that call finds nothing to sweep.
    compacting_ = true;
    byTarget_.clear();
    updateOf_.clear();
    removedPending_.clear();
    std::vector<Timer*> all;
    all.swap(timers_);
    all.insert(all.end(), updates_.begin(), updates_.end());
    updates_.clear();
    for (Timer* t : all) delete t;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (Timer* t : it->second)
        if (t->key == key) return t;
    return nullptr;
}

void Scheduler::markRemoved(Timer* t) {
    if (t->removed) return;
    t->removed = true;
    if (t->isUpdate) {
        auto it = updateOf_.find(t->target);
        if (it != updateOf_.end() && it->second == t) updateOf_.erase(it);
    } else if (auto it = byTarget_.find(t->target); it != byTarget_.end()) {
        auto& own = it->second;
        for (size_t i = 0; i < own.size(); ++i)
            if (own[i] == t) {
                own.erase(own.begin() + std::ptrdiff_t(i));
                break;
            }
        if (own.empty()) byTarget_.erase(it);
    }
    removedPending_.push_back(t);
    ++removedInLists_;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) {
        ZV_LOG_WARN("schedule \"%s\": no callback; ignored", key.c_str());
        return;
    }
    Timer* t = findTimer(target, key);
    if (!t) {
        t = new Timer();
        t->target = target;
        t->key = key;
        timers_.push_back(t);
        byTarget_[target].push_back(t);
    }
    // A pending call under the same key is replaced: new callback, timing from zero.
    t->fn = callback;
    t->interval = sanitize(interval);
    t->repeat = repeat;
    t->delay = sanitize(delay);
    t->useDelay = t->delay > 0.f;
    t->elapsed = 0.f;
    t->fired = 0;
    t->id = nextId_++;
    t->skipFrame = updating_ ? frameSerial_ : 0;
    if (paused) pauseTarget(target);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::scheduleOnce(const Callback& callback, void* target, float delay, bool paused,
                             const std::string& key) {
    // The delay is the interval of a call that fires once.
    schedule(callback, target, sanitize(delay), 0, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = findTimer(target, key)) markRemoved(t);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (auto it = byTarget_.find(target); it != byTarget_.end()) {
        std::vector<Timer*> own;
        own.swap(it->second);
        byTarget_.erase(it);
        for (Timer* t : own) markRemoved(t);
    }
    if (auto it = updateOf_.find(target); it != updateOf_.end()) markRemoved(it->second);
    if (!updating_) compact();
}

void Scheduler::scheduleUpdate(const Callback& callback, void* target, bool paused) {
    if (!callback) return;
    Timer*& found = updateOf_[target];
    if (!found) {
        found = new Timer();
        found->target = target;
        found->isUpdate = true;
        updates_.push_back(found);
    }
    found->fn = callback;
    found->id = nextId_++;
    if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (auto it = updateOf_.find(target); it != updateOf_.end()) markRemoved(it->second);
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const { return updateOf_.count(target) != 0; }

void Scheduler::unscheduleAll() {
    // Copies: marking edits the lists' index, not the lists.
    for (Timer* t : std::vector<Timer*>(timers_)) markRemoved(t);
    for (Timer* t : std::vector<Timer*>(updates_)) markRemoved(t);
    paused_.clear();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    if (!updating_) compact(true);
}

void Scheduler::pauseTarget(void* target) { paused_.insert(target); }
void Scheduler::resumeTarget(void* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::runOnMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Scheduler::runMainThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
}

size_t Scheduler::getMainThreadQueueSize() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

void Scheduler::setTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.f) timeScale_ = scale;
}

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (const Timer* t : timers_)
        if (!t->removed) ++n;
    return n;
}

void Scheduler::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    dt *= timeScale_;
    ++frameSerial_;
    ++updating_;

    // Per-frame updates first; ones added during this frame start next frame.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Timer* u = updates_[i];
        if (u->removed || isTargetPaused(u->target)) continue;
        const Callback fn = u->fn;
        fn(dt);
    }

    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i];
        if (t->removed || isTargetPaused(t->target) || t->skipFrame == frameSerial_) continue;
        t->elapsed += dt;
        for (int fires = 0; fires < kMaxFiresPerFrame; ++fires) {
            const float due = t->useDelay ? t->delay : t->interval;
            if (t->elapsed + kTimeEpsilon < due) break;
            const float callDt = due > 0.f ? due : t->elapsed;
            t->elapsed = due > 0.f ? t->elapsed - due : 0.f;
            t->useDelay = false;
            const unsigned long long id = t->id;
            const Callback fn = t->fn;
            fn(callDt);
            // Unscheduled or re-scheduled from inside its own callback.
            if (t->removed || t->id != id) break;
            ++t->fired;
            if (t->repeat != REPEAT_FOREVER && t->fired > t->repeat) {
                markRemoved(t);
                break;
            }
            if (t->interval <= 0.f || isTargetPaused(t->target)) break;  // every frame: once a frame
        }
    }

    --updating_;
    if (!updating_) compact();
}

void Scheduler::releaseRemovedCallbacks() {
    // Destroying a callback may release a node whose destructor unschedules
    // more: that marks them and the loop picks them up.
    while (!removedPending_.empty()) {
        std::vector<Timer*> batch;
        batch.swap(removedPending_);
        std::vector<Callback> dead;
        dead.reserve(batch.size());
        for (Timer* t : batch) dead.push_back(std::move(t->fn));
    }
}

void Scheduler::compact(bool always) {
    // Removed timers leave the lists in one sweep once they are many (at least
    // half the lists), so removing n calls one by one costs O(n) in all. Their
    // callbacks go at once. A nested call (from a callback being destroyed)
    // only marks: the outer call picks up what it marked.
    if (compacting_) return;
    compacting_ = true;
    releaseRemovedCallbacks();
    const size_t listed = timers_.size() + updates_.size();
    if (removedInLists_ > 0 && (always || (removedInLists_ >= 32 && removedInLists_ * 2 >= listed))) {
        auto sweep = [](std::vector<Timer*>& list) {
            size_t w = 0;
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i]->removed) {
                    delete list[i];
                } else {
                    list[w++] = list[i];
                }
            }
            list.resize(w);
        };
        sweep(timers_);
        sweep(updates_);
        removedInLists_ = 0;
    }
    compacting_ = false;
}

}  // namespace zv
