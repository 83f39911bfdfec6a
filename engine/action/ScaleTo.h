#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Scales the target from its scale at the start to a given scale.
class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    ScaleTo(float duration, float sx, float sy)
        : FiniteTimeAction(duration), endX_(sx), endY_(sy) {}
    friend class Creation;
    void setEnd(float sx, float sy) {
        endX_ = sx;
        endY_ = sy;
    }
    float startX_ = 1, startY_ = 1;

private:
    float endX_, endY_;
};

}  // namespace engine
