#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// The end of a play: time up (menu, restart) or level complete (score, menu,
// restart, next). Reads the outcome from the game manager when it is built;
// a level complete is recorded then in the player's progress (LevelData).
class LevelEndScene : public engine::Layer {
public:
    // A scene with a new level end layer; also asks the host for an advertisement.
    static engine::Scene* createScene();
    static LevelEndScene* create();
    bool init() override;

    void menu(engine::Ref* sender);
    void restart(engine::Ref* sender);
    void next(engine::Ref* sender);

    // remainingTime x 100 - wrongClicks x 10.
    static int score(int remainingTime, int wrongClicks);
    // "Total Score:\t <score>\n Wrong Clicks: \t\t <wrongClicks>".
    static std::string scoreText(int remainingTime, int wrongClicks);
    // "Items Found:\t <found> of <total>", the time-up text.
    static std::string foundText(int found, int total);

private:
    // The result text in the bitmap font, left-aligned in the middle of the picture.
    void addResultText(const std::string& text, engine::Vec2 origin);
};
