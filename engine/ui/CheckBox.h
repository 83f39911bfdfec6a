#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;

// A box that a tap checks or clears. Five pictures, all centred on the box:
// background, background while pressed, check mark, background while
// disabled, check mark while disabled (the disabled and pressed ones fall
// back to the normal ones when absent). Placed by its anchor point, (0.5,
// 0.5); its content size is the background's.
//
// Its own swallowing touch listener claims touches that begin inside the box
// while the box is enabled and it and its ancestors are visible. The pressed
// background shows while the finger is held inside the box; a release inside
// toggles the state and reports the change. A disabled box claims nothing.
class CheckBox : public Node {
public:
    // Called after every toggle by touch with the box and its new state.
    using ChangeCallback = std::function<void(CheckBox* sender, bool selected)>;

    // From picture files; an empty name means no picture of that kind, a file
    // that cannot be loaded shows the magenta placeholder.
    static CheckBox* create(const std::string& background, const std::string& backgroundPressed,
                            const std::string& checkMark, const std::string& backgroundDisabled,
                            const std::string& checkMarkDisabled);

    bool init() override;
    bool initWithFiles(const std::string& background, const std::string& backgroundPressed,
                       const std::string& checkMark, const std::string& backgroundDisabled,
                       const std::string& checkMarkDisabled);

    // Sets the state without reporting it.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }

    void setChangeCallback(ChangeCallback callback) { changed_ = std::move(callback); }

    // The pictures, or null where there is none.
    Node* backgroundImage() const { return background_.get(); }
    Node* backgroundPressedImage() const { return backgroundPressed_.get(); }
    Node* checkMarkImage() const { return checkMark_.get(); }
    Node* backgroundDisabledImage() const { return backgroundDisabled_.get(); }
    Node* checkMarkDisabledImage() const { return checkMarkDisabled_.get(); }

    void onExit() override;

protected:
    CheckBox() = default;
    friend class Creation;

private:
    Node* adopt(const std::string& fileName);
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    bool isInside(const Touch* touch) const;
    void showCurrentImages();

    RefPtr<Node> background_;
    RefPtr<Node> backgroundPressed_;
    RefPtr<Node> checkMark_;
    RefPtr<Node> backgroundDisabled_;
    RefPtr<Node> checkMarkDisabled_;
    ChangeCallback changed_;
    bool selected_ = false;
    bool enabled_ = true;
    bool pressed_ = false;
    bool tracking_ = false;
};

}  // namespace engine
