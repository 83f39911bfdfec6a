#include "engine/fx/PageTurnTransition.h"

#include "engine/base/Create.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Radius of the fold, as a share of the page width.
constexpr float kRadiusShare = 0.09f;
constexpr int kStrips = 64;
constexpr int kBands = 2;
// How much taller the page looks where it is lifted highest (perspective).
constexpr float kLift = 0.06f;
constexpr uint8_t kShadowAlpha = 110;
// The back of the page: a little darker, and veiled in paper white.
constexpr float kBackBrightness = 0.85f;
constexpr float kBackVeil = 0.5f;

}  // namespace

PageTurnTransition* PageTurnTransition::create(float duration, Scene* incoming, bool backwards) {
    PageTurnTransition* transition = engine::create<PageTurnTransition>(
        &PageTurnTransition::initWithDuration, duration, incoming);
    if (transition)
        transition->backwards_ = backwards;
    return transition;
}

void PageTurnTransition::compose(TransitionCanvas& canvas, float progress) {
    using Picture = TransitionCanvas::Picture;
    // Backwards, the incoming page uncurls: the forward turn played in reverse.
    const Picture page = backwards_ ? Picture::Incoming : Picture::Outgoing;
    const Picture under = backwards_ ? Picture::Outgoing : Picture::Incoming;
    const float turned = backwards_ ? 1 - progress : progress;

    const Size s = canvas.designSize();
    const float radius = s.width * kRadiusShare;
    const float halfTurn = std::numbers::pi_v<float> * radius;
    // The fold line runs from the right edge until even the curl has left the page.
    const float fold = s.width - turned * (s.width + halfTurn + 2 * radius);
    canvas.drawPicture(under);

    // The curl's shadow on the uncovered scene, fading off to the right.
    const float curlEdge = fold + radius;
    const float shadowEnd = curlEdge + radius * 0.6f;
    const Vec2 shadow[4] = {
        {curlEdge, 0}, {shadowEnd, 0}, {curlEdge, s.height}, {shadowEnd, s.height}};
    const Color4B dark{0, 0, 0, kShadowAlpha}, clear{0, 0, 0, 0};
    const Color4B shades[4] = {dark, clear, dark, clear};
    if (turned > 0) {
        canvas.fillQuad(shadow, shades);
    }

    // A point `past` the fold wraps around a cylinder lying on the page; once
    // over the top it shows the back of the page; beyond half a turn it lies
    // flat, face down, on top of the page. `back` says how much of the back
    // shows, for the paper-white veil over it.
    struct Bent {
        TransitionCanvas::MeshPoint point;
        float back;
    };
    const float middle = s.height / 2;
    const auto bend = [&](Vec2 p) -> Bent {
        const float past = p.x - fold;
        if (past <= 0) {
            return {{p, TransitionCanvas::tint(1)}, 0};
        }
        float x = 0, height = 2 * radius, brightness = kBackBrightness, back = 1;
        if (past < halfTurn) {
            const float angle = past / radius;
            x = fold + radius * std::sin(angle);
            height = radius * (1 - std::cos(angle));
            const float c = std::cos(angle);
            brightness = c > 0 ? 0.55f + 0.45f * c : kBackBrightness + 0.3f * c;
            back = c > 0 ? 0 : -c;
        } else {
            x = fold - (past - halfTurn);
        }
        const float lift = 1 + kLift * height / (2 * radius);
        return {{Vec2(x, middle + (p.y - middle) * lift), TransitionCanvas::tint(brightness)},
                back};
    };
    canvas.drawMesh(page, canvas.designRect(), kStrips, kBands,
                    [&](Vec2 p) { return bend(p).point; });
    canvas.fillMesh(canvas.designRect(), kStrips, kBands, [&](Vec2 p) {
        const Bent b = bend(p);
        return TransitionCanvas::MeshPoint{b.point.position,
                                           TransitionCanvas::tint(1, kBackVeil * b.back)};
    });
}

}  // namespace engine
