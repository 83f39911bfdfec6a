#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AppDelegate.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/support/PlayFixture.h"

namespace testsupport {

// The real game booted headless on a copy of the project's resources in `root`, which a test
// may change. The copy is made of hard links where the file system allows: a test replaces a
// file by removing it first, so that the shipped one stays as it is.
class ResourceCopyFixture : public PlayFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        root = folder / "resources";
        copyTree(resourceFolder(), root);
        PlayFixture::SetUp();
        engine::FileUtils::instance().mapSearchPath(AppDelegate::kResourceSearchPath, root);
    }

    engine::test::TempFolder folder;
    std::string root;
};

}  // namespace testsupport
