/*
 * Keeps up to three pictures as children of a menu item and makes one of them visible at a time.
 * The create and init variants all lead to initWithNodes(), which fills the three slots through
 * the public setters. Each setter goes through replaceImage(), and each change of the enabled or
 * selected state calls the base class first and then picks the picture again.
 */
#include "engine/ui/ImageMenuItem.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

Node* spriteOrNull(const std::string& fileName) {
    return fileName.empty() ? nullptr : Sprite::create(fileName);
}

}  // namespace

ImageMenuItem* ImageMenuItem::create() {
    return createWithNodes(nullptr, nullptr, nullptr, nullptr);
}

ImageMenuItem* ImageMenuItem::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

ImageMenuItem* ImageMenuItem::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return engine::create<ImageMenuItem>(&ImageMenuItem::initWithFiles, normalFile, selectedFile,
                                         disabledFile, std::move(callback));
}

ImageMenuItem* ImageMenuItem::createWithNodes(Node* normal, Node* selected, Node* disabled,
                                              Callback callback) {
    return engine::create<ImageMenuItem>(&ImageMenuItem::initWithNodes, normal, selected, disabled,
                                         std::move(callback));
}

bool ImageMenuItem::init() {
    return initWithNodes(nullptr, nullptr, nullptr, nullptr);
}

bool ImageMenuItem::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
    // Loaded in this order, so log lines come in this order too.
    Node* normal = spriteOrNull(normalFile);
    Node* selected = spriteOrNull(selectedFile);
    Node* disabled = spriteOrNull(disabledFile);
    return initWithNodes(normal, selected, disabled, std::move(callback));
}

bool ImageMenuItem::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // The base class is set up before the pictures, which are added as children of this item.
    if (!initWithCallback(std::move(callback))) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the child held in `slot`, one of the three members. Passing the node already there does
// nothing, so it is not removed and added again. The old picture is removed while the slot still
// refers to it, and a null image just leaves the slot empty.
void ImageMenuItem::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) {
        return;
    }
    if (slot) {
        removeChild(slot.get());
    }
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2());
        image->setPosition(Vec2());
        addChild(image);
    }
    // A picture just added must be hidden if another is due, and a removed one may have been the
    // one showing.
    showCurrentImage();
}

void ImageMenuItem::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Removing the normal picture leaves the content size as it was.
    if (image) {
        setContentSize(image->contentSize());
    }
}

void ImageMenuItem::setSelectedImage(Node* image) {
    replaceImage(selected_, image);
}

void ImageMenuItem::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

// Disabled wins over selected. An item that is both, with no disabled picture, shows the normal
// one and not the selected one. The result is null only if the normal picture is missing too.
Node* ImageMenuItem::shownImage() const {
    Node* wanted = !isEnabled() ? disabled_.get() : isSelected() ? selected_.get() : nullptr;
    return wanted ? wanted : normal_.get();
}

void ImageMenuItem::showCurrentImage() {
    Node* shown = shownImage();
    for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (image)
            image->setVisible(image == shown);
    }
}

void ImageMenuItem::setEnabled(bool enabled) {
    // The base class must take the new state first, since shownImage() reads it back through
    // isEnabled(). The same order holds for selected() and unselected() below.
    MenuItem::setEnabled(enabled);
    showCurrentImage();
}

void ImageMenuItem::selected() {
    MenuItem::selected();
    showCurrentImage();
}

void ImageMenuItem::unselected() {
    MenuItem::unselected();
    showCurrentImage();
}

}  // namespace engine
