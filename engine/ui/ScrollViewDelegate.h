#pragma once

namespace engine {

class ScrollView;

// Hears what a scroll view does. Both reports come on the main thread while
// the view changes; neither may destroy the view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // After every setting of the content offset, also when it did not change.
    virtual void scrollViewDidScroll(ScrollView* view) {}
    // After every zoom request, before the scroll report it causes.
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

}  // namespace engine
