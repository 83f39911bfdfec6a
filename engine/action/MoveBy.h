#pragma once

#include "engine/action/FiniteTimeAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by a distance over its duration, from where it stood at the start.
class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    MoveBy(float duration, Vec2 delta) : FiniteTimeAction(duration), delta_(delta) {}
    friend class Creation;
    void setDelta(Vec2 delta) { delta_ = delta; }

private:
    Vec2 delta_;
    Vec2 start_;
};

}  // namespace engine
