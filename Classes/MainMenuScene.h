#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// The main menu: play and exit in the middle, and a column of share buttons
// that slides in from the right edge shortly after the menu is built.
class MainMenuScene : public engine::Layer {
public:
    // Tags of the children found again.
    static constexpr int kPlayMenuTag = 2;
    static constexpr int kShareMenuTag = 3;
    static constexpr int kFacebookTag = 21;
    static constexpr int kTwitterTag = 22;
    static constexpr int kWhatsAppTag = 23;
    // The notice shown when the level list cannot be read, or when its first
    // category has no level that can be read.
    static constexpr int kCatalogueNoticeTag = 9001;
    static constexpr const char* kCatalogueNoticeText = "The level list could not be read";
    static constexpr const char* kNoLevelNoticeText = "The level list has no level to play";

    static engine::Scene* createScene();
    static MainMenuScene* create();
    bool init() override;

    // Loads the catalogue (once), selects category 0 and turns the page to the
    // level selection on the next frame; with no category, or no level in
    // category 0, it stays here and shows a short notice instead.
    void menuPlayCallback(engine::Ref* sender);
    // Requests an advertisement and ends the game 0.9 s later; from then on the
    // menu's buttons no longer act.
    void menuCloseCallback(engine::Ref* sender);
    // Shares on the network of the sender's tag (21 to 23) and logs its event.
    void menuShareCallBack(engine::Ref* sender);

private:
    // Shows `text` for a moment; a notice already showing gives way to it.
    void showCatalogueNotice(const char* text);
};
