#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// Picture mode or word mode: the choice dialog of the difficulty screen with
// other pictures, leading to the play.
class ModeSelection : public engine::Layer {
public:
    static engine::Scene* createScene();
    static ModeSelection* create();
    bool init() override;

    // Picture mode (mode 0); on to the play.
    void easy(engine::Ref* sender);
    // Word mode (mode 1); on to the play.
    void hard(engine::Ref* sender);

private:
    // Sets the mode before the play scene, which reads it, is built.
    void play(int mode);
};
