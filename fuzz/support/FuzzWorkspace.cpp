/*
 * Gives a fuzz process a temporary resource folder to work in and puts files into it. The first
 * call of instance() does all the set-up: it mutes the log, makes the folder, points the engine's
 * file search at it and, on request, adds a headless stage. After that copyIn() and write() fill
 * the folder by relative name. A failed folder, view, copy or write ends the process through
 * giveUp().
 */
#include "fuzz/support/FuzzWorkspace.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/Stage.h"
#include "engine/View.h"

namespace fuzzsupport {
namespace {

namespace fs = std::filesystem;

// Writes to stderr directly, since the constructor has muted the engine's log before this can be
// reached.
[[noreturn]] void giveUp(const std::string& what) {
    std::fprintf(stderr, "fuzz workspace: %s\n", what.c_str());
    std::abort();
}

}  // namespace

FuzzWorkspace& FuzzWorkspace::instance(bool withStage) {
    // `withStage` counts only on the first call: after instance(false), instance(true) returns the
    // same workspace, still without a stage.
    static FuzzWorkspace workspace(withStage);
    return workspace;
}

FuzzWorkspace::FuzzWorkspace(bool withStage) {
    engine::Log::setStderrEnabled(false);
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "glimmer-fuzz-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so it needs the string's own writable buffer, and
    // `pattern` holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) {
        giveUp("cannot make a folder from " + pattern);
    }
    root_ = pattern;
    auto& files = engine::FileUtils::instance();
    files.reset();
    files.setSearchPaths({root_});
    if (withStage) {
        platform_ = new engine::HeadlessPlatform();
        engine::Platform::setCurrent(platform_);
        auto* stage = engine::Stage::instance();
        stage->setView(engine::View::create("fuzz"));
        if (!stage->view()) {
            giveUp("cannot make a headless view");
        }
        stage->view()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    }
}

FuzzWorkspace::~FuzzWorkspace() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void FuzzWorkspace::copyIn(const std::string& sourceFile, const std::string& name) const {
    const fs::path target = fs::path(root_) / name;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    fs::copy_file(fs::path(GLIMMER_SOURCE_DIR) / sourceFile, target,
                  fs::copy_options::overwrite_existing, error);
    if (error) {
        giveUp("cannot copy " + sourceFile + ": " + error.message());
    }
}

// Makes no parent folders, unlike copyIn(): a `name` with a subfolder needs that folder to be
// there already.
void FuzzWorkspace::write(const std::string& name, const uint8_t* data, size_t size) const {
    const fs::path target = fs::path(root_) / name;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The flush pushes buffered bytes out now, so that a failed open, write or flush shows in the
    // stream's state here.
    if (!out.flush()) {
        giveUp("cannot write " + target.string());
    }
}

}  // namespace fuzzsupport
