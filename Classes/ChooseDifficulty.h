#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// Easy or hard: a dialog centred over the chosen level's background, leading
// to the mode screen.
class ChooseDifficulty : public engine::Layer {
public:
    static engine::Scene* createScene();
    static ChooseDifficulty* create();
    bool init() override;

    // difficulty 0, findDivisor 1.0; on to the mode screen.
    void easy(engine::Ref* sender);
    // difficulty 1, findDivisor 2.0; on to the mode screen.
    void hard(engine::Ref* sender);

    // One button of a choice dialog: its pictures and its handler.
    struct Choice {
        std::string normal;
        std::string pressed;
        engine::MenuItem::Callback callback;
    };
    // Lays `layer` out as a choice dialog (the layout the difficulty and mode
    // screens share): the dialog picture centred in the window, with the layer
    // moved so that its coordinates are the dialog's own; the selected level's
    // background behind it, centred in the window; and the two buttons side by
    // side at 0.45 of the dialog's height.
    static void layOutChoiceDialog(engine::Layer* layer, const std::string& dialogPicture,
                                   const Choice& first, const Choice& second);

private:
    void choose(int difficulty, float findDivisor);
};
