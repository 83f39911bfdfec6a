#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "LevelPicture.h"

namespace engine {
class Scene;
class ScrollView;
class Sprite;
class Touch;
struct ZoomGesture;
}  // namespace engine

class HudLayer;

// The play layer: the level picture with its items, inside the play scene's
// scroll view. A tap that ends on it finds a wanted item or is judged a wrong
// tap; once a second it checks whether the play is over.
class GameScene : public engine::Layer, public engine::ScrollViewDelegate {
public:
    // The play scene: the scroll view holding a new play layer, with the
    // heads-up layer over it. The only way a play scene is made. A level with
    // nothing to find (its layout and find sheet give no item) is never
    // played: this gives the level selection instead, with kRefusedText.
    static engine::Scene* createScene();
    // Null for a level with nothing to find (logged).
    static GameScene* create();
    bool init() override;

    static constexpr const char* kRefusedText = "This level cannot be played";

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    // The touch handling: a find, a wrong tap, or nothing. A touch that went
    // down or came up off the picture is not the picture's, and a tap on an
    // item that was just found is never charged.
    void onTouchEnded(engine::Touch* touch);
    // A pinch or a turn of the wheel zooms the picture about its centre, within the zoom
    // buttons' limits, and shows the zoom button that fits; not while paused or after the end.
    bool onZoom(const engine::ZoomGesture& gesture);
    // The once-a-second check: time up, or nothing left to find.
    void checkLevelEnd(float dt);
    // True when `worldPoint` shows the picture: inside the scroll view's view
    // and off the heads-up bar.
    bool isOnPicture(engine::Vec2 worldPoint) const;
    // True once the play has switched to its level end; from then on nothing
    // changes its result.
    bool hasEnded() const { return switched_; }

    // True while the pause dialog holds the play.
    bool paused = false;
    // The play scene's scroll view (owned by the scene).
    engine::ScrollView* scrollView = nullptr;
    // The heads-up layer over the picture (owned by the scene).
    HudLayer* hudLayer = nullptr;

    // Set by every scroll report; read and cleared by the touch handling, so a
    // drag is never judged a wrong tap. Shared by all play layers.
    static int scrolldetected;

    static constexpr int kFirstItemTag = LevelPicture::kFirstItemTag;
    static constexpr int kLastItemTag = 2199;
    static constexpr int kWrongMarkTag = 8501;
    static constexpr int kEffectsTag = 5394;

private:
    void foundItem(class Item* item, engine::Vec2 point);
    void wrongTap(engine::Vec2 point);
    void switchToLevelEnd();

    bool switched_ = false;
    // Found items still drawn, growing and fading, until their sequence removes them.
    std::vector<const engine::Node*> justFound_;
};
