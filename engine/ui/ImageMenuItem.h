#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item that shows one of three pictures: the normal one, the selected
// (pressed) one while it is selected, the disabled one while it is disabled.
// A missing selected or disabled picture falls back to the normal one. The
// pictures are children laid over the item's box from its lower-left corner;
// setting the normal picture sets the content size to that picture's size.
// Opacity cascades to the pictures.
class ImageMenuItem : public MenuItem {
public:
    // No pictures: a subclass or the caller draws the item and sets its size.
    static ImageMenuItem* create();
    // From picture files; an empty name means no picture of that kind, a file
    // that cannot be loaded shows the magenta placeholder.
    static ImageMenuItem* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback);
    static ImageMenuItem* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    // From nodes (usually sprites), which the item adopts; any may be null.
    static ImageMenuItem* createWithNodes(Node* normal, Node* selected, Node* disabled,
                                          Callback callback);
    template <class Target>
    static ImageMenuItem* create(const std::string& normalFile, const std::string& selectedFile,
                                 Target* target, void (Target::*handler)(Ref*)) {
        return create(normalFile, selectedFile, std::string(), target, handler);
    }
    template <class Target>
    static ImageMenuItem* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Target* target,
                                 void (Target::*handler)(Ref*)) {
        ImageMenuItem* item = create(normalFile, selectedFile, disabledFile, nullptr);
        if (item)
            item->setCallback(target, handler);
        return item;
    }

    bool init() override;
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Callback callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

    // Each replaces the picture of its kind (null removes it).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* normalImage() const { return normal_.get(); }
    Node* selectedImage() const { return selected_.get(); }
    Node* disabledImage() const { return disabled_.get(); }
    // The picture that is showing now, or null when the item has none.
    Node* shownImage() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

protected:
    ImageMenuItem() = default;
    friend class Creation;

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void showCurrentImage();

    RefPtr<Node> normal_;
    RefPtr<Node> selected_;
    RefPtr<Node> disabled_;
};

}  // namespace engine
