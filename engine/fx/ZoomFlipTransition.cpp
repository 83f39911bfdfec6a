#include "engine/fx/ZoomFlipTransition.h"

#include "engine/base/Create.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// The grid the scenes are drawn on as they turn.
constexpr int kMeshColumns = 16;
constexpr int kMeshRows = 12;
// Distance of the eye from the screen, in design heights.
constexpr float kEyeDistance = 1.6f;
// How far the scenes zoom out at the middle of the flip.
constexpr float kSmallestZoom = 0.5f;

struct Turn {
    Vec2 axis;   // in the screen plane, through the centre
    float sign;  // which way round, so that the named side comes up first
};

Turn turnFor(ZoomFlipTransition::Orientation orientation) {
    const float d = std::numbers::sqrt2_v<float> / 2;
    switch (orientation) {
        case ZoomFlipTransition::Orientation::LeftOver:
            return {Vec2(d, d), -1};
        case ZoomFlipTransition::Orientation::RightOver:
            return {Vec2(d, d), 1};
        case ZoomFlipTransition::Orientation::UpOver:
            return {Vec2(-d, d), 1};
        case ZoomFlipTransition::Orientation::DownOver:
            return {Vec2(-d, d), -1};
    }
    return {Vec2(d, d), -1};
}

}  // namespace

ZoomFlipTransition* ZoomFlipTransition::create(float duration, Scene* incoming,
                                               Orientation orientation) {
    ZoomFlipTransition* transition = engine::create<ZoomFlipTransition>(
        &ZoomFlipTransition::initWithDuration, duration, incoming);
    if (transition)
        transition->orientation_ = orientation;
    return transition;
}

void ZoomFlipTransition::compose(TransitionCanvas& canvas, float progress) {
    // First half: the outgoing scene turns from flat to edge-on; second half:
    // the incoming one turns from edge-on to flat.
    const bool leaving = progress < 0.5f;
    const float phase = leaving ? progress * 2 : progress * 2 - 1;
    const Turn turn = turnFor(orientation_);
    const float angle = turn.sign * (leaving ? phase : phase - 1) * std::numbers::pi_v<float> / 2;
    const float zoom =
        leaving ? 1 - (1 - kSmallestZoom) * phase : kSmallestZoom + (1 - kSmallestZoom) * phase;
    const float cosine = std::cos(angle), sine = std::sin(angle);
    const Size s = canvas.designSize();
    const Vec2 centre(s.width / 2, s.height / 2);
    const float eye = kEyeDistance * std::max(s.width, s.height);
    const Color4B tint = TransitionCanvas::tint(0.4f + 0.6f * cosine);
    const Vec2 a = turn.axis;

    canvas.drawMesh(
        leaving ? TransitionCanvas::Picture::Outgoing : TransitionCanvas::Picture::Incoming,
        canvas.designRect(), kMeshColumns, kMeshRows, [&](Vec2 p) {
            // Rotate about the axis (Rodrigues), then project.
            const Vec2 q = (p - centre) * zoom;
            const float along = a.x * q.x + a.y * q.y;
            const Vec2 flat = q * cosine + a * (along * (1 - cosine));
            const float depth = (a.x * q.y - a.y * q.x) * sine;
            const float perspective = eye / (eye - depth);
            return TransitionCanvas::MeshPoint{centre + flat * perspective, tint};
        });
}

}  // namespace engine
