#pragma once

#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/fx/TransitionCanvas.h"
#include "engine/scene/Scene.h"

namespace engine {

class RenderTarget;
class RenderTargetPool;

// The scene that stands on the stage while the running scene hands over to
// an incoming one. Made with the scene it leads to, it takes the scene that
// runs when it is made as the outgoing one and, once the stage runs it:
// - the incoming scene enters the stage at once;
// - both scenes are drawn into render targets every frame and composed by
//   the effect of the subclass; no touch reaches either (the stage drops them);
//   the targets are borrowed from the view's pool and given back when it goes;
// - after `duration` seconds the outgoing scene leaves the stage and is
//   released, and the transition has the stage replace it with the incoming
//   scene, which is then already on the stage.
// When a transition starts it records a "transition" event with its type,
// duration and the name of the incoming scene.
class Transition : public Scene {
public:
    ~Transition() override;

    bool isTransition() const override { return true; }
    Scene* incomingScene() const { return incoming_.get(); }
    // Null once the transition has ended (or when no scene ran before it).
    Scene* outgoingScene() const { return outgoing_.get(); }
    float duration() const { return duration_; }
    // Share of the duration passed, in [0, 1].
    float progress() const;
    // The short name of the effect, as reported in the event log.
    virtual const char* typeName() const = 0;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    // Draws the frame on the current target, which the stage (or an enclosing transition) has
    // just cleared to black: the backdrop of a frame, which it does not clear again.
    void visit(RenderQueue& queue, const Affine& parentTransform) override;

protected:
    Transition();
    // False (with a log line) for a null incoming scene or one that runs already.
    bool initWithDuration(float duration, Scene* incoming);
    // Composes the frame from the two pictures at `progress` in [0, 1].
    virtual void compose(TransitionCanvas& canvas, float progress) = 0;
    // Whether the frame at `progress` shows any of `picture`. A picture that is
    // not shown is not drawn (its scene is not visited and the canvas has
    // none); effects that cover one picture wholly at some point say so here.
    virtual bool shows(TransitionCanvas::Picture picture, float progress) const { return true; }
    // Whether the frame at `progress` is the outgoing scene as it stands, whole, unmoved and
    // untinted. Such a frame is drawn straight from the scene, without render targets.
    virtual bool showsOutgoingAsItIs(float progress) const { return false; }

private:
    void finish();
    bool prepareTargets(Size pixelSize);
    // Gives the targets back to the pool they came from (or lets them go with it).
    void returnTargets();
    void drawInto(RenderTarget* target, Scene* scene, RenderQueue& queue, const Affine& transform);
    void drawOutgoingAsItIs(RenderQueue& queue, const Affine& transform);

    RefPtr<Scene> incoming_;
    RefPtr<Scene> outgoing_;
    std::unique_ptr<RenderTarget> outgoingTarget_;
    std::unique_ptr<RenderTarget> incomingTarget_;
    std::weak_ptr<RenderTargetPool> targetPool_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    bool handedOver_ = false;
    bool targetsFailed_ = false;
};

}  // namespace engine
