#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/services/HostBridge.h"

// The desktop stands in for the Android activity: it offers the activity's
// static methods on its class name. There is no advertisement on the desktop,
// so "showAdPopup" only returns; each share method opens the network's public
// share page for the game in the default browser.
class DesktopHost final : public engine::HostBridge {
public:
    // Opens an address without blocking the game (tests and headless runs pass
    // one that only notes it).
    using Opener = std::function<void(const std::string& url)>;

    explicit DesktopHost(Opener opener);

    // Behave as a host without this method, so its "not found" path can be seen.
    void lackMethod(const std::string& method) { lacking_.insert(method); }

    // Starts xdg-open on the address, without a shell, and does not wait for it.
    static void openInBrowser(const std::string& url);
    // The share page of a network's method, empty for other methods.
    static std::string shareUrl(const std::string& method);

protected:
    bool callStaticMethod(const std::string& className, const std::string& methodName) override;

private:
    Opener opener_;
    std::set<std::string> lacking_;
};
