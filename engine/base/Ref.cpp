#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace zv {
namespace {
std::atomic<size_t> liveRefs{0};  // pictures may be made on a loader thread
}

Ref::Ref() { liveRefs.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { liveRefs.fetch_sub(1, std::memory_order_relaxed); }

size_t Ref::getLiveCount() { return liveRefs.load(std::memory_order_relaxed); }

void Ref::retain() { ++refs_; }

void Ref::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors autorelease others;
    // keep going until the pool stays empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace zv
