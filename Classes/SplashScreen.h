#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The first screen: the splash picture over the whole window.
class SplashScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    static SplashScreen* create();
    bool init() override;

    // Ends the game; no control calls it.
    void menuCloseCallback(engine::Ref* sender);
};
