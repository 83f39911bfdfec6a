#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Ref;

// Named notifications delivered at once, on the posting thread, to every observer of the name
// in the order the observers were added. An observer is any address that stands for its owner
// (usually the owning node); the centre never dereferences it.
//
// Observers may add and remove observers while being notified: one removed during a post is
// not called afterwards in that post, one added during a post is first called by the next.
class NotificationCenter final {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter& instance();

    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Calls `callback` with the posted object for every post of `name` whose object is `sender`,
    // or for every post of `name` when `sender` is null. Adding the same observer, name and
    // sender a second time changes nothing.
    void addObserver(const void* observer, std::string name, Callback callback,
                     const Ref* sender = nullptr);
    // Ends the observer's registrations for `name` (every sender).
    void removeObserver(const void* observer, std::string_view name);
    // Ends every registration of the observer.
    void removeAllObservers(const void* observer);

    // Delivers `name` with `object` to its observers before returning.
    void post(std::string_view name, Ref* object = nullptr);

    bool isObserving(const void* observer, std::string_view name) const;
    // Registrations for `name`.
    size_t observerCount(std::string_view name) const;

private:
    struct Registration {
        const void* observer;
        std::string name;
        Callback callback;
        const Ref* sender;
        bool removed = false;
    };

    NotificationCenter() = default;

    // Marks the matching registrations removed and drops them from the list.
    void removeIf(const std::function<bool(const Registration&)>& matches);

    // Shared so that a post in progress keeps the registrations it is walking alive.
    std::vector<std::shared_ptr<Registration>> registrations_;
};

}  // namespace engine
