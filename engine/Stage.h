#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/KeyPress.h"
#include "engine/input/ZoomGesture.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class RenderQueue;
class Scene;
class Scheduler;
class SpriteFrameCache;
class TextureCache;
class View;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// The running stage: the view, the running scene and the frame loop, with the
// scheduler, action manager and event dispatcher it owns. One per process.
//
// One frame, in this order: queued platform input → the pictures held brought to the art set
// that fits the window now (TextureCache::matchArtScale) → the results of finished file writes
// (FileWriter) → touch dispatch → zoom dispatch → key dispatch → scheduled callbacks → actions → a
// pending scene change → draw → drain of the autorelease pool.
class Stage final {
public:
    static Stage* instance();

    // View --------------------------------------------------------------------
    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    // The design resolution in design units (the view's frame before one is set).
    Size windowSize() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;

    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayingStats() const { return displayStats_; }

    // Animation loop ----------------------------------------------------------
    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    // While stopped, no frame runs: no drawing, no callbacks, no actions.
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // Scenes ------------------------------------------------------------------
    // Both take effect at the scene-change step of the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return running_; }
    Scene* pendingScene() const { return next_; }
    // Asks the platform to end the game after this frame.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // Drops textures and sprite frames that nothing uses.
    void purgeCachedData();

    // Called whenever a scene becomes the running one.
    using SceneObserver = std::function<void(Scene*)>;
    void setSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }

    // Frame -------------------------------------------------------------------
    // Queues touch input (design units) for the next frame.
    void queueTouch(TouchPhase phase, Vec2 location);
    // Queues a key press for the next frame; presses that arrive while scenes
    // change hands reach neither scene.
    void queueKey(const KeyPress& press);
    // Queues a zoom gesture (a pinch step, the wheel) for the next frame, where it goes to the
    // zoom listeners after the touches; gestures that arrive while scenes change hands reach
    // neither scene. A gesture that goes on from where the last one queued left its centre
    // (the next step of the same pinch) joins it: one gesture, the factors multiplied and the
    // pans added.
    void queueZoom(const ZoomGesture& gesture);
    // Zoom gestures a listener used since the process started.
    uint64_t zoomGesturesUsed() const { return zoomGesturesUsed_; }
    // Runs one frame of dt seconds (does nothing while the animation is stopped).
    void runFrame(float dt);
    // Seconds and frames run so far.
    double time() const { return time_; }
    uint64_t frameCount() const { return frames_; }
    // The wall clock of the platform in whole seconds since 1970.
    long wallClockSeconds() const;

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    EventDispatcher& eventDispatcher() { return *eventDispatcher_; }
    TextureCache& textureCache() { return *textureCache_; }
    SpriteFrameCache& spriteFrameCache() { return *spriteFrameCache_; }

    // Waits for the file writes asked for (their results are delivered first), ends the
    // running scene, empties every cache and drops the view, so the next run starts fresh
    // (tests, and the end of the desktop loop).
    void shutdown();

private:
    Stage();
    ~Stage();
    void dispatchTouches();
    void dispatchKeys();
    void dispatchZooms();
    void applyPendingScene();
    // After a scene change: drops the textures only the cache holds and gives
    // freed memory back to the system.
    void releaseUnusedMemory();
    void draw();

    std::unique_ptr<View> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<SpriteFrameCache> spriteFrameCache_;
    // The queue frames are drawn through, kept so that its buffers are reused.
    std::unique_ptr<RenderQueue> queue_;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    struct QueuedTouch {
        TouchPhase phase;
        Vec2 location;
    };
    std::vector<QueuedTouch> touches_;
    std::vector<KeyPress> keys_;
    std::vector<ZoomGesture> zooms_;
    uint64_t zoomGesturesUsed_ = 0;
    SceneObserver sceneObserver_;
    double animationInterval_ = 1.0 / 60;
    double time_ = 0;
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool ended_ = false;
};

}  // namespace engine
