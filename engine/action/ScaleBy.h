#pragma once

#include "engine/action/ScaleTo.h"

namespace engine {

// Multiplies the target's scale by a factor over its duration.
class ScaleBy final : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float fx, float fy)
        : ScaleTo(duration, 1, 1), factorX_(fx), factorY_(fy) {}
    friend class Creation;
    float factorX_, factorY_;
};

}  // namespace engine
