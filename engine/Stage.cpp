#include "engine/Stage.h"

#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileWriter.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/View.h"

namespace engine {

Stage* Stage::instance() {
    static Stage stage;
    return &stage;
}

Stage::Stage()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      textureCache_(std::make_unique<TextureCache>()),
      spriteFrameCache_(std::make_unique<SpriteFrameCache>()) {}

Stage::~Stage() = default;

void Stage::setView(std::unique_ptr<View> view) {
    view_ = std::move(view);
}

Size Stage::windowSize() const {
    return view_ ? view_->designResolutionSize() : Size();
}

Size Stage::visibleSize() const {
    return view_ ? view_->visibleSize() : Size();
}

Vec2 Stage::visibleOrigin() const {
    return view_ ? view_->visibleOrigin() : Vec2();
}

void Stage::setAnimationInterval(double seconds) {
    if (seconds > 0 && std::isfinite(seconds))
        animationInterval_ = seconds;
}

void Stage::runWithScene(Scene* scene) {
    if (running_ || next_) {
        Log::write("Stage::runWithScene: a scene runs already; replacing it");
    }
    replaceScene(scene);
}

void Stage::replaceScene(Scene* scene) {
    if (!scene) {
        Log::write("Stage::replaceScene: refused a null scene");
        return;
    }
    scene->retain();
    if (next_)
        next_->release();
    next_ = scene;
}

void Stage::purgeCachedData() {
    spriteFrameCache_->removeUnusedSpriteFrames();
    textureCache_->removeUnusedTextures();
}

void Stage::queueTouch(TouchPhase phase, Vec2 location) {
    touches_.push_back({phase, location});
}

namespace {
// Gestures whose centres lie closer than this (design units) continue one another.
constexpr float kSameCentre = 1e-3f;
}  // namespace

void Stage::queueKey(const KeyPress& press) {
    keys_.push_back(press);
}

void Stage::queueZoom(const ZoomGesture& gesture) {
    // The steps of one pinch in a frame (each finger moves on its own) make one gesture, so
    // that a zoom held at a limit does not lose a step that the next one undoes.
    if (!zooms_.empty()) {
        ZoomGesture& last = zooms_.back();
        if ((last.centre + last.pan).distance(gesture.centre) < kSameCentre) {
            last.pan = last.pan + gesture.pan;
            last.factor *= gesture.factor;
            return;
        }
    }
    zooms_.push_back(gesture);
}

long Stage::wallClockSeconds() const {
    const Platform* platform = Platform::current();
    return platform ? static_cast<long>(std::floor(platform->wallClockSeconds())) : 0;
}

void Stage::runFrame(float dt) {
    if (!animating_) {
        touches_.clear();
        zooms_.clear();
        keys_.clear();
        return;
    }
    scheduler_->beginFrame(frames_ + 1);
    actionManager_->beginFrame(frames_ + 1);
    // Pictures follow the window's scale (a resize, another display) before anything uses them.
    textureCache_->matchArtScale();
    FileWriter::instance().deliverFinished();
    dispatchTouches();
    dispatchZooms();
    dispatchKeys();
    scheduler_->update(dt);
    actionManager_->update(dt);
    applyPendingScene();
    draw();
    AutoreleasePool::instance().drain();
    time_ += dt;
    ++frames_;
}

void Stage::dispatchTouches() {
    auto touches = std::move(touches_);
    touches_.clear();
    const float designHeight = windowSize().height;
    for (const QueuedTouch& t : touches) {
        // No touch reaches a scene while scenes change hands.
        if (running_ && running_->isTransition()) {
            eventDispatcher_->touchCancelled();
            continue;
        }
        switch (t.phase) {
            case TouchPhase::Began:
                eventDispatcher_->touchBegan(running_, t.location, designHeight);
                break;
            case TouchPhase::Moved:
                eventDispatcher_->touchMoved(t.location);
                break;
            case TouchPhase::Ended:
                eventDispatcher_->touchEnded(t.location);
                break;
            case TouchPhase::Cancelled:
                eventDispatcher_->touchCancelled();
                break;
        }
    }
}

void Stage::dispatchKeys() {
    auto keys = std::move(keys_);
    keys_.clear();
    if (running_ && running_->isTransition())
        return;
    for (const KeyPress& press : keys) {
        eventDispatcher_->keyPressed(running_, press);
    }
}

void Stage::dispatchZooms() {
    auto zooms = std::move(zooms_);
    zooms_.clear();
    if (running_ && running_->isTransition())
        return;
    for (const ZoomGesture& gesture : zooms) {
        if (eventDispatcher_->zoomed(running_, gesture))
            ++zoomGesturesUsed_;
    }
}

void Stage::applyPendingScene() {
    if (!next_)
        return;
    Scene* incoming = next_;
    next_ = nullptr;
    Scene* outgoing = running_;
    eventDispatcher_->touchCancelled();
    if (outgoing) {
        // A transition retains the outgoing scene, draws it and lets it
        // leave the stage when it ends; any other change ends it here.
        if (!incoming->isTransition()) {
            if (outgoing->isRunning()) {
                outgoing->onExitTransitionDidStart();
                outgoing->onExit();
            }
            outgoing->cleanup();
        }
    }
    running_ = incoming;
    // The scene a transition hands over to is on the stage already.
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing)
        outgoing->release();
    if (outgoing && !incoming->isTransition())
        releaseUnusedMemory();
    if (sceneObserver_)
        sceneObserver_(incoming);
}

void Stage::releaseUnusedMemory() {
    // The pictures of the scenes that have gone; any of them is read again when asked for.
    textureCache_->removeUnusedTextures();
#if defined(__GLIBC__)
    // Pictures are large blocks: without this, the heap keeps their pages after they are
    // freed, and the process grows from play to play.
    malloc_trim(0);
#endif
}

void Stage::draw() {
    if (!view_)
        return;
    RenderDevice& device = view_->device();
    device.beginFrame();
    device.setTarget(nullptr);
    device.setClip(nullptr);
    device.clear(Color4B{0, 0, 0, 255});
    if (running_) {
        if (!queue_ || &queue_->device() != &device)
            queue_ = std::make_unique<RenderQueue>(device);
        queue_->beginFrame();
        running_->visit(*queue_, view_->designToPixels());
        queue_->flush();
    }
    device.present();
}

void Stage::shutdown() {
    FileWriter::instance().finishAll();  // what was saved lands, and its callers hear of it
    eventDispatcher_->touchCancelled();
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        if (running_->isRunning()) {
            running_->onExitTransitionDidStart();
            running_->onExit();
        }
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    AutoreleasePool::instance().drain();
    actionManager_->clear();
    scheduler_->clear();
    AutoreleasePool::instance().drain();
    eventDispatcher_->clear();
    spriteFrameCache_->removeAll();
    textureCache_->removeAll();
    queue_.reset();
    view_.reset();
    touches_.clear();
    zooms_.clear();
    keys_.clear();
    sceneObserver_ = nullptr;
    time_ = 0;
    frames_ = 0;
    animating_ = true;
    displayStats_ = false;
    ended_ = false;
    animationInterval_ = 1.0 / 60;
}

}  // namespace engine
