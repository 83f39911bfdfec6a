#pragma once

#include "engine/action/MoveBy.h"

namespace engine {

// Moves the target to a position over its duration.
class MoveTo final : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;

private:
    MoveTo(float duration, Vec2 position) : MoveBy(duration, Vec2()), end_(position) {}
    friend class Creation;
    Vec2 end_;
};

}  // namespace engine
