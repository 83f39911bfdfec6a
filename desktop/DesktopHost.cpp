/*
 * Answers the game's calls to the activity's static methods by turning share methods into web
 * addresses and handing them to the opener. False tells the caller that the method does not exist.
 */
#include "DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "GameManager.h"

namespace {

// The game's public page, shared with the networks' share endpoints.
const char* const kGamePage = "https%3A%2F%2Fglimmerfind.org";
// Percent-encoded beforehand, since shareUrl pastes it into the query unescaped: %20 is a space,
// %2C a comma.
const char* const kShareText = "I%27m%20playing%20Glimmerfind%2C%20a%20seek-and-find%20game";

}  // namespace

DesktopHost::DesktopHost(Opener opener) : opener_(std::move(opener)) {}

std::string DesktopHost::shareUrl(const std::string& method) {
    if (method == "FacebookIconClicked") {
        return std::string("https://www.facebook.com/sharer/sharer.php?u=") + kGamePage;
    }
    if (method == "TwitterIconClicked") {
        return std::string("https://twitter.com/intent/tweet?text=") + kShareText +
               "&url=" + kGamePage;
    }
    if (method == "WhatsAppIconClicked") {
        return std::string("https://wa.me/?text=") + kShareText + "%20" + kGamePage;
    }
    return {};
}

bool DesktopHost::callStaticMethod(const std::string& className, const std::string& methodName) {
    // Tested first, so lackMethod can hide showAdPopup as well.
    if (className != NativeActivityClassName || lacking_.count(methodName))
        return false;
    if (methodName == "showAdPopup")
        return true;
    const std::string url = shareUrl(methodName);
    if (url.empty())
        return false;
    // Without an opener the method still counts as found.
    if (opener_)
        opener_(url);
    return true;
}

void DesktopHost::openInBrowser(const std::string& url) {
    // Children are reaped by the system: the game never waits for the browser.
    std::signal(SIGCHLD, SIG_IGN);
    // posix_spawnp wants writable argument strings, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
}
