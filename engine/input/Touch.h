#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger (or the mouse). Locations in design units: `location()` with the
// origin bottom-left and y up, `locationInView()` with the origin top-left
// and y down.
class Touch final {
public:
    Touch(int id, Vec2 location, float designHeight)
        : id_(id),
          start_(location),
          previous_(location),
          location_(location),
          designHeight_(designHeight) {}

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }
    Vec2 locationInView() const { return toView(location_); }
    Vec2 previousLocationInView() const { return toView(previous_); }
    Vec2 startLocationInView() const { return toView(start_); }

    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    Vec2 toView(Vec2 p) const { return {p.x, designHeight_ - p.y}; }

    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
    float designHeight_;
};

}  // namespace engine
