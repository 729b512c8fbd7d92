#pragma once
// Intrusive reference counting for nodes, actions and the other engine objects.
//
// `T::create(...)` returns an object with one reference that the autorelease
// pool will drop at the end of the current frame; whoever keeps it (a parent
// node, the action manager, a RefPtr) retains it. Game code keeps plain
// non-owning pointers to nodes of its own scene.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zv {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Hands one reference to the autorelease pool; returns this for chaining.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refs_; }
    // Ref objects alive in the process (leak checks: build, drop, compare).
    static size_t getLiveCount();

protected:
    Ref();

private:
    uint32_t refs_ = 1;
};

// Drops the references handed to it; the director drains it once per frame,
// tests drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer for Ref objects (retains on copy, releases on reset).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// The engine's one autoreleasing factory: makes a T, runs `init(T&)` on it and
// returns nullptr when that fails, otherwise the object handed to the pool.
// For the named initialisers (initWithFile, initWithColor, ...):
//     return createAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithFile(name); });
template <class T, class Init>
T* createAutoreleasedWith(Init&& init) {
    T* object = new T();
    if (!std::forward<Init>(init)(*object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// In a class whose constructor is not public: lets the factory make it.
#define ZV_MADE_BY_FACTORY                          \
    template <class FactoryT, class FactoryInit>    \
    friend FactoryT* ::zv::createAutoreleasedWith(FactoryInit&&)

// The usual case: T::init(args...).
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    return createAutoreleasedWith<T>([&](T& object) { return object.init(std::forward<Args>(args)...); });
}

}  // namespace zv
