#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// The first screen: the splash picture over the whole window. It stands still
// for 0.5 s, then requests an advertisement and fades over 1.0 s to the main menu.
class SplashScreen : public engine::Layer {
public:
    static constexpr float kStillSeconds = 0.5f;
    static constexpr float kFadeSeconds = 1.0f;

    static engine::Scene* createScene();
    static SplashScreen* create();
    bool init() override;

    // Ends the game; no control calls it.
    void menuCloseCallback(engine::Ref* sender);
};
