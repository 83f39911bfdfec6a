/*
 * Carries the stage from one scene to the next. initWithDuration captures both scenes, onEnter
 * starts the incoming one, update counts time until finish drops the outgoing one and asks the
 * stage for the incoming one. In between, visit draws each frame: it renders the needed scenes
 * into borrowed targets, then lets compose lay those pictures on the enclosing target. Exit and
 * cleanup branch on handedOver_, which tells a completed change from one cut short. Targets are
 * borrowed on the first frame that needs them and go back to the pool on exit.
 */
#include "engine/fx/Transition.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTargetPool.h"
#include "engine/Stage.h"
#include "engine/View.h"

namespace engine {
namespace {

// Frames of float time seldom add up to the duration exactly.
constexpr float kEndTolerance = 1e-4f;
// Opaque, so that parts of a picture its scene leaves bare still cover what lies beneath when the
// picture is composed.
constexpr Color4B kBackdrop{0, 0, 0, 255};

// The render target that the transition being drawn draws into (null: the
// screen), so that a transition can be drawn inside another one.
RenderTarget* currentTarget = nullptr;

}  // namespace

// Duration and scenes are set by initWithDuration, which has to succeed before the stage may run
// the transition.
Transition::Transition() = default;
// Catches targets still held at the end; onExit has normally given them back by now.
Transition::~Transition() {
    returnTargets();
}

// The pool is held weakly, so it may be gone by now; the targets are then simply destroyed by the
// resets. Both pointers end up null either way, which makes the next prepareTargets borrow afresh.
void Transition::returnTargets() {
    if (const std::shared_ptr<RenderTargetPool> pool = targetPool_.lock()) {
        pool->giveBack(std::move(outgoingTarget_));
        pool->giveBack(std::move(incomingTarget_));
    }
    outgoingTarget_.reset();
    incomingTarget_.reset();
}

// Both refusals come before any member is set, so after success incoming_ is non-null and the
// other methods use it without a check. The outgoing scene is the one running now, not the one
// running when the transition enters; it may be null.
bool Transition::initWithDuration(float duration, Scene* incoming) {
    if (!Scene::init()) {
        return false;
    }
    Stage* stage = Stage::instance();
    if (!incoming) {
        Log::writef("%s transition: refused a null incoming scene", typeName());
        return false;
    }
    if (incoming->isRunning() || incoming == stage->runningScene()) {
        Log::writef("%s transition: refused an incoming scene that is on the stage already",
                    typeName());
        return false;
    }
    // NaN, infinite and negative durations all become 0: -2 gives 0. Such a transition reports
    // progress 1 and finishes on its first update.
    duration_ = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    incoming_ = incoming;
    outgoing_ = stage->runningScene();
    return true;
}

// A zero duration counts as complete, which also avoids dividing by zero. With a duration of 2, an
// elapsed time of 0.5 gives 0.25.
float Transition::progress() const {
    if (duration_ <= 0) {
        return 1;
    }
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void Transition::onEnter() {
    Scene::onEnter();
    EventLog::record("transition", {{"type", std::string(typeName())},
                                    {"duration", static_cast<double>(duration_)},
                                    {"to", incoming_->reportedName()}});
    if (!incoming_->isRunning()) {
        incoming_->onEnter();
    }
    // The outgoing scene is only told that its exit has begun; it keeps running until finish or
    // onExit takes it off.
    if (outgoing_ && outgoing_->isRunning()) {
        outgoing_->onExitTransitionDidStart();
    }
    scheduleUpdate();
}

void Transition::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    // For a duration of 1, an elapsed time of 0.99995 already ends the transition instead of
    // costing another frame.
    if (elapsed_ + kEndTolerance >= duration_) {
        finish();
    }
}

// Runs once, guarded by finished_ in update. Setting elapsed_ to the duration keeps progress at 1
// for any frame still drawn before the stage swaps scenes.
void Transition::finish() {
    finished_ = true;
    elapsed_ = duration_;
    unscheduleUpdate();
    if (outgoing_) {
        // Moved to a local first, so outgoingScene() is already null while the callbacks of the
        // leaving scene run.
        RefPtr<Scene> leaving = std::move(outgoing_);
        if (leaving->isRunning()) {
            leaving->onExit();
        }
        leaving->cleanup();
    }  // released here
    // Hand over, unless the stage has moved on or another change is pending.
    Stage* stage = Stage::instance();
    if (stage->runningScene() == this && !stage->pendingScene()) {
        // Set before the stage is asked, because onExit and cleanup read it to know that the
        // incoming scene stays.
        handedOver_ = true;
        stage->replaceScene(incoming_.get());
    }
}

void Transition::onExit() {
    Scene::onExit();
    returnTargets();  // off the stage it draws no more
    // After a hand-over the incoming scene is already running, so it gets only the notice that its
    // entrance is complete, not a second onEnter.
    if (handedOver_) {
        incoming_->onEnterTransitionDidFinish();
        return;
    }
    // Replaced before the hand-over: neither scene stays on the stage.
    if (incoming_->isRunning()) {
        incoming_->onExitTransitionDidStart();
        incoming_->onExit();
    }
    // The outgoing scene had its onExitTransitionDidStart in onEnter, so only onExit is left.
    // After finish it is null and nothing happens here.
    if (outgoing_ && outgoing_->isRunning()) {
        outgoing_->onExit();
    }
}

void Transition::cleanup() {
    Scene::cleanup();
    // The incoming scene is now the stage's own; cleaning it up here would strip a scene that is
    // still in use.
    if (handedOver_) {
        return;
    }
    incoming_->cleanup();
    if (outgoing_) {
        outgoing_->cleanup();
    }
}

// Makes sure both targets exist at the frame size, reusing them while it stays the same. False
// means the frame must do without the effect.
bool Transition::prepareTargets(Size pixelSize) {
    // One failed borrow is final for this transition: later frames neither try again nor repeat
    // the log line.
    if (targetsFailed_) {
        return false;
    }
    const int width = static_cast<int>(std::lround(pixelSize.width));
    const int height = static_cast<int>(std::lround(pixelSize.height));
    // An empty frame is not recorded as a failure, so the effect can still start once the frame
    // has a size.
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (outgoingTarget_ && outgoingTarget_->width() == width &&
        outgoingTarget_->height() == height) {
        return true;
    }
    returnTargets();
    const std::shared_ptr<RenderTargetPool>& pool = Stage::instance()->view()->renderTargets();
    targetPool_ = pool;
    outgoingTarget_ = pool->borrow(width, height);
    incomingTarget_ = pool->borrow(width, height);
    if (!outgoingTarget_ || !incomingTarget_) {
        Log::writef(
            "%s transition: cannot make render targets of %d x %d pixels; "
            "the incoming scene shows without the effect",
            typeName(), width, height);
        // One of the two may have been made; a single target is of no use, so it is let go as
        // well.
        outgoingTarget_.reset();
        incomingTarget_.reset();
        targetsFailed_ = true;
        return false;
    }
    return true;
}

void Transition::drawInto(RenderTarget* target, Scene* scene, RenderQueue& queue,
                          const Affine& transform) {
    RenderDevice& device = queue.device();
    // Saved and restored around the visit: if the scene is itself a transition, it composes onto
    // this target rather than the screen.
    RenderTarget* enclosing = currentTarget;
    currentTarget = target;
    device.setTarget(target);
    device.setClip(nullptr);
    device.clear(kBackdrop);
    if (scene) {
        scene->visit(queue, transform);
    }
    // Queued quads must reach the device while this target is still set. The device target itself
    // is not restored here; visit sets it again before composing.
    queue.flush();
    currentTarget = enclosing;
}

void Transition::drawOutgoingAsItIs(RenderQueue& queue, const Affine& transform) {
    queue.device().setTarget(currentTarget);
    // Inside the design area, as a composed frame is.
    queue.pushClip(transform.apply(Rect(Vec2(), Stage::instance()->windowSize())));
    outgoing_->visit(queue, transform);
    queue.popClip();
    queue.flush();
}

void Transition::visit(RenderQueue& queue, const Affine& parentTransform) {
    View* view = Stage::instance()->view();
    if (!isVisible() || !view) {
        return;
    }
    // Whatever was queued before belongs to the current target and has to be drawn before the
    // target changes.
    queue.flush();
    const float at = progress();
    // Decided before prepareTargets, so such frames borrow no targets.
    if (outgoing_ && showsOutgoingAsItIs(at)) {
        drawOutgoingAsItIs(queue, parentTransform);
        return;
    }
    const Size pixels = view->frameSize();
    if (!prepareTargets(pixels)) {
        incoming_->visit(queue, parentTransform);
        return;
    }
    // A picture the frame does not show costs nothing: its scene is not drawn at all.
    const bool outgoingShown = outgoing_ && shows(TransitionCanvas::Picture::Outgoing, at);
    const bool incomingShown = shows(TransitionCanvas::Picture::Incoming, at);
    if (outgoingShown) {
        drawInto(outgoingTarget_.get(), outgoing_.get(), queue, parentTransform);
    }
    if (incomingShown) {
        drawInto(incomingTarget_.get(), incoming_.get(), queue, parentTransform);
    }

    queue.device().setTarget(currentTarget);
    // A picture left out is passed as null, since its target may hold an older frame or another
    // user's content; the canvas then draws nothing for it.
    TransitionCanvas canvas(queue, parentTransform, Stage::instance()->windowSize(), pixels,
                            outgoingShown ? outgoingTarget_.get() : nullptr,
                            incomingShown ? incomingTarget_.get() : nullptr);
    // The effect stays inside the design area (off the letterbox bars).
    queue.pushClip(parentTransform.apply(canvas.designRect()));
    compose(canvas, at);
    queue.popClip();
    queue.flush();
}

}  // namespace engine
