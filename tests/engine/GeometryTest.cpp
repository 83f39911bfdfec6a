/*
 * Checks the direction of Affine's rotation and its inverse by pushing points through transforms.
 */
#include <gtest/gtest.h>

#include "engine/base/Affine.h"

namespace engine {
namespace {

TEST(AffineTest, RotationIsClockwiseInAYUpFrame) {
    const Vec2 p = Affine::rotation(90).apply(Vec2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
}

TEST(AffineTest, InverseUndoesTheTransform) {
    // Unequal scale factors keep the inverse from passing by merely turning the rotation's sign
    // around.
    const Affine t = Affine::translation(10, -4) * Affine::rotation(33) * Affine::scaling(2, 0.5f);
    const Vec2 p(7, 9);
    const Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

}  // namespace
}  // namespace engine
