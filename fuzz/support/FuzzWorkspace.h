#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class HeadlessPlatform;
}

namespace fuzzsupport {

// What a fuzz target runs in: a fresh resource folder of its own under the temporary folder,
// the only folder on the file search path, with the log muted, and, when asked for, a
// headless stage with a 960 x 640 view so that pictures can be loaded. Made once per
// process; the folder is removed again at exit, the stage is left as it is.
class FuzzWorkspace final {
public:
    // The workspace of this process, made on first use.
    static FuzzWorkspace& instance(bool withStage);

    FuzzWorkspace(const FuzzWorkspace&) = delete;
    FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;
    ~FuzzWorkspace();

    const std::string& root() const { return root_; }
    // Copies a file of the source tree (a path relative to its top) to `name` in the folder.
    void copyIn(const std::string& sourceFile, const std::string& name) const;
    // Replaces the file `name` in the folder with the bytes.
    void write(const std::string& name, const uint8_t* data, size_t size) const;

private:
    explicit FuzzWorkspace(bool withStage);

    std::string root_;
    // Never deleted: the stage, which outlives this object, draws on it until the process ends.
    engine::HeadlessPlatform* platform_ = nullptr;
};

}  // namespace fuzzsupport
