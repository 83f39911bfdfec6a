#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/Application.h"
#include "engine/base/Log.h"
#include "engine/input/KeyPress.h"
#include "engine/input/ZoomGesture.h"
#include "engine/platform/sdl/SdlFontRasterizer.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/services/AudioEngine.h"
#include "engine/Stage.h"
#include "engine/View.h"

namespace engine {
namespace {

// A trackpad pinch that changes the fingers' spread by the whole pad scales by this much more.
constexpr float kTrackpadPinchGain = 4.0f;

// True for a trackpad: its fingers lie on the pad, not on the screen.
bool isIndirect(SDL_TouchID device) {
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
    return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

// The engine's name for an SDL key, or nullopt for a key the engine does not pass on.
std::optional<KeyCode> keyCodeFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        default:
            return std::nullopt;
    }
}

// The press with its modifiers; the command key of macOS counts as ctrl.
std::optional<KeyPress> keyPressFor(const SDL_Keysym& keysym) {
    const std::optional<KeyCode> code = keyCodeFor(keysym.sym);
    if (!code)
        return std::nullopt;
    unsigned modifiers = KeyPress::kNoModifier;
    if (keysym.mod & (KMOD_CTRL | KMOD_GUI))
        modifiers |= KeyPress::kCtrl;
    if (keysym.mod & KMOD_SHIFT)
        modifiers |= KeyPress::kShift;
    if (keysym.mod & KMOD_ALT)
        modifiers |= KeyPress::kAlt;
    return KeyPress(*code, modifiers);
}

}  // namespace

SdlPlatform::SdlPlatform(Options options) : options_(options) {
    if (!options_.windowClass.empty()) {
        // SDL 2 reads the class from these variables when its video starts; later SDLs read the
        // app id hint.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options_.windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.windowClass.c_str(), 0);
        SDL_SetHintWithPriority("SDL_APP_ID", options_.windowClass.c_str(), SDL_HINT_DEFAULT);
    }
    initialised_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    if (!initialised_) {
        Log::writef("Cannot start SDL: %s", SDL_GetError());
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    fonts_ = std::make_unique<SdlFontRasterizer>();
}

SdlPlatform::~SdlPlatform() {
    AudioEngine::instance().end();  // closes the mixer while SDL still runs
    fonts_.reset();
    IMG_Quit();
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (initialised_)
        SDL_Quit();
}

std::unique_ptr<Window> SdlPlatform::createWindow(const std::string& title) {
    if (!initialised_)
        return nullptr;
    std::string error;
    auto window = SdlWindow::open(title, options_.windowWidth, options_.windowHeight,
                                  options_.fullscreen, options_.renderer, &error);
    if (!window) {
        Log::writef("Cannot open a window%s: %s",
                    options_.renderer.empty()
                        ? ""
                        : (" with the " + options_.renderer + " renderer").c_str(),
                    error.c_str());
        return nullptr;
    }
    window_ = window.get();
    if (!options_.windowIcon.empty())
        window->setIcon(options_.windowIcon);
    // The sound device opens at the first sound; its driver is chosen now, to be named here.
    if (!audioStarted_)
        audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const char* audio = audioStarted_ ? SDL_GetCurrentAudioDriver() : nullptr;
    logDrivers(SDL_GetCurrentVideoDriver(), window->sdlDevice().rendererName(),
               audio ? audio : std::string("none (") + SDL_GetError() + ")");
    return window;
}

std::unique_ptr<AudioBackend> SdlPlatform::createAudioBackend(std::string* error) {
    return SdlMixerAudioBackend::open(error);
}

double SdlPlatform::wallClockSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string SdlPlatform::videoDriver() const {
    const char* driver = initialised_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver ? driver : "";
}

FontRasterizer* SdlPlatform::fontRasterizer() {
    return fonts_.get();
}

int SdlPlatform::launch(Application& app, const std::function<bool()>& afterLaunch) {
    if (!initialised_)
        return 1;
    Platform::setCurrent(this);
    Stage* stage = Stage::instance();
    app.applicationDidFinishLaunching();
    if (!stage->view()) {
        Log::write("No view to show the game in; ending");
        return 1;
    }
    if (afterLaunch && !afterLaunch()) {
        stage->shutdown();
        return 2;
    }
    return 0;
}

bool SdlPlatform::step(Application& app, double dt) {
    handleEvents(app);
    Stage* stage = Stage::instance();
    if (quit_ || stage->hasEnded())
        return false;
    if (stage->isAnimating())
        stage->runFrame(static_cast<float>(std::min(0.25, dt)));
    return true;
}

void SdlPlatform::finish() {
    Stage::instance()->shutdown();
    Platform::setCurrent(nullptr);
}

int SdlPlatform::run(Application& app, const std::function<bool()>& afterLaunch) {
    if (const int code = launch(app, afterLaunch))
        return code;
    Stage* stage = Stage::instance();
    using Clock = std::chrono::steady_clock;
    const bool vsync = window_ && window_->sdlDevice().presentsOnVsync();
    Clock::time_point last = Clock::now();
    // When the next frame is due. With vsync the present waits for the screen and the frame is
    // never early; without it (or where a driver offers vsync but does not wait) the loop
    // sleeps until the due time, to the microsecond, keeping to the interval without drift.
    Clock::time_point due = last;
    while (!quit_ && !stage->hasEnded()) {
        handleEvents(app);
        const Clock::time_point now = Clock::now();
        // A stall (a breakpoint, a suspended process) must not jump the game ahead.
        const double dt = std::min(0.25, std::chrono::duration<double>(now - last).count());
        last = now;
        if (!stage->isAnimating()) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = due = Clock::now();
            continue;
        }
        stage->runFrame(static_cast<float>(dt));
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(stage->animationInterval()));
        due += interval;
        const Clock::time_point done = Clock::now();
        if (due < done - interval) {
            due = done;  // fell behind by more than a frame: start afresh, do not catch up
        } else if (due > done && (!vsync || due - done > interval / 2)) {
            std::this_thread::sleep_until(due);
        }
    }
    finish();
    return 0;
}

void SdlPlatform::handleEvents(Application& app) {
    Stage* stage = Stage::instance();
    View* view = stage->view();
    auto toDesign = [&](Vec2 pixels) { return view ? view->pixelsToDesign(pixels) : pixels; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            // Android's pause and resume (SDL blocks this thread between the two).
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                fingers_.reset();
                lifecycle_.enterBackground(app);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                lifecycle_.enterForeground(app);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    lifecycle_.enterBackground(app);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    if (!(SDL_GetWindowFlags(window_->handle()) &
                          (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
                        lifecycle_.enterForeground(app);
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && window_)
                    window_->toggleFullscreen();
                // Held keys repeat, so that an arrow held down keeps nudging.
                if (const auto press = keyPressFor(e.key.keysym))
                    stage->queueKey(*press);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    pressed_ = true;
                    stage->queueTouch(
                        TouchPhase::Began,
                        toDesign(window_->pointsToPixels(Vec2(e.button.x, e.button.y))));
                }
                break;
            case SDL_MOUSEMOTION:
                if (pressed_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                    stage->queueTouch(
                        TouchPhase::Moved,
                        toDesign(window_->pointsToPixels(Vec2(e.motion.x, e.motion.y))));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (pressed_ && e.button.which != SDL_TOUCH_MOUSEID &&
                    e.button.button == SDL_BUTTON_LEFT) {
                    pressed_ = false;
                    stage->queueTouch(
                        TouchPhase::Ended,
                        toDesign(window_->pointsToPixels(Vec2(e.button.x, e.button.y))));
                }
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                              ? -e.wheel.preciseY
                                              : e.wheel.preciseY;
                    if (notches != 0) {
                        stage->queueZoom(ZoomGesture::wheel(
                            toDesign(window_->pointsToPixels(Vec2(e.wheel.mouseX, e.wheel.mouseY))),
                            notches));
                    }
                }
                break;
            case SDL_MULTIGESTURE:
                // A trackpad's pinch, about the pointer; a touch screen's fingers pinch through
                // the finger tracker instead.
                if (isIndirect(e.mgesture.touchId) && e.mgesture.dDist != 0) {
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    const Vec2 at = toDesign(window_->pointsToPixels(Vec2(x, y)));
                    stage->queueZoom({at, Vec2(), 1 + e.mgesture.dDist * kTrackpadPinchGain});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // A trackpad's fingers move the pointer, which taps through the mouse.
                if (isIndirect(e.tfinger.touchId))
                    break;
                const Size pixels = window_->pixelSize();
                const Vec2 at =
                    toDesign(Vec2(e.tfinger.x * pixels.width, e.tfinger.y * pixels.height));
                if (e.type == SDL_FINGERDOWN) {
                    // The only finger on the screen: any other the tracker holds was lifted
                    // unheard.
                    if (SDL_GetNumTouchFingers(e.tfinger.touchId) <= 1)
                        fingers_.reset();
                    fingers_.fingerDown(e.tfinger.fingerId, at);
                } else if (e.type == SDL_FINGERUP) {
                    fingers_.fingerUp(e.tfinger.fingerId, at);
                } else {
                    fingers_.fingerMoved(e.tfinger.fingerId, at);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine
