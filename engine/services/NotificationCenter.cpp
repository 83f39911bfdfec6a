/*
 * Holds registrations in the order they were added and delivers each post, before it returns, from
 * a snapshot of the matching ones. Removal marks a registration as well as dropping it from the
 * list, which is how a post already under way knows to skip it.
 */
#include "engine/services/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, std::string name, Callback callback,
                                     const Ref* sender) {
    const bool registered =
        std::any_of(registrations_.begin(), registrations_.end(), [&](const auto& r) {
            return r->observer == observer && r->name == name && r->sender == sender;
        });
    // An empty callback is turned away here because calling an empty std::function in post() would
    // throw.
    if (registered || !callback)
        return;
    registrations_.push_back(std::make_shared<Registration>(
        Registration{observer, std::move(name), std::move(callback), sender}));
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name) {
    removeIf([&](const Registration& r) { return r.observer == observer && r.name == name; });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    removeIf([&](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeIf(const std::function<bool(const Registration&)>& matches) {
    std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& r) {
        if (!matches(*r))
            return false;
        r->removed = true;
        return true;
    });
}

void NotificationCenter::post(std::string_view name, Ref* object) {
    // Callbacks may change registrations_, which would invalidate a loop over it. The copied
    // pointers also keep a callback alive while it runs, even if it removes itself.
    std::vector<std::shared_ptr<Registration>> receivers;
    for (const auto& r : registrations_) {
        // A registration with a sender is passed over when the post carries another object or
        // none.
        if (r->name == name && (!r->sender || r->sender == object))
            receivers.push_back(r);
    }
    for (const auto& r : receivers) {
        if (!r->removed)
            r->callback(object);
    }
}

bool NotificationCenter::isObserving(const void* observer, std::string_view name) const {
    return std::any_of(registrations_.begin(), registrations_.end(),
                       [&](const auto& r) { return r->observer == observer && r->name == name; });
}

size_t NotificationCenter::observerCount(std::string_view name) const {
    // Counts registrations, not observers: one observer added for two senders counts as two.
    return std::count_if(registrations_.begin(), registrations_.end(),
                         [&](const auto& r) { return r->name == name; });
}

}  // namespace engine
