#pragma once
// One finger on the screen, in design units (y up, origin at the bottom-left of
// the visible area). The view keeps a Touch per finger from down to up.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace zv {

class Touch : public Ref {
public:
    Touch() = default;

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event of this finger.
    Vec2 getDelta() const { return location_ - previous_; }

    // A new finger: start, previous and current are all `location`.
    void setTouchInfo(int id, const Vec2& location) {
        id_ = id;
        start_ = previous_ = location_ = location;
    }
    // The finger moved: the old location becomes the previous one.
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace zv
