// The game against a host activity without "showAdPopup"
// (java/lacking-host/.../AppActivity.java), in a VM of its own.

#include <string>
#include <vector>

#include "engine/platform/android/JniHostBridge.h"
#include "engine/services/HostBridge.h"
#include "GameManager.h"
#include "JniFixture.h"

namespace {

using Strings = std::vector<std::string>;

class LackingHostTest : public testsupport::JniFixture {
protected:
    void SetUp() override {
        JniFixture::SetUp();
        engine::HostBridge::setCurrent(&bridge);
    }
    void TearDown() override {
        // `bridge` is a member and dies with the fixture after this, so it must not stay the
        // current one.
        engine::HostBridge::setCurrent(nullptr);
        JniFixture::TearDown();
    }

    // Built together with the fixture object, before SetUp() runs, so the VM must already be
    // running when the test is created.
    engine::JniHostBridge bridge{vm()};
};

TEST_F(LackingHostTest, ShowAdsDoesNothingAndLogsNothingAndPlayGoesOn) {
    const int warningsBefore = vmWarnings();
    // The method is missing in this host, so the request has to end quietly: no call, and not even
    // the line that the game logs when its ad request succeeds.
    GameManager::instance()->showAds();
    EXPECT_EQ(takeHostCalls(), Strings{});
    EXPECT_EQ(takeLogLines(), Strings{});

    // A request made after the failed one shows that the missed lookup left nothing behind that
    // blocks later calls.
    GameManager::instance()->ShareNetwork(Twitter);
    EXPECT_EQ(takeHostCalls(), Strings{"TwitterIconClicked"}) << "the host's other methods work";
    EXPECT_EQ(takeLogLines(), Strings{"Social Network Shared"});
    EXPECT_EQ(vmWarnings(), warningsBefore) << vmOutput();
}

}  // namespace
