#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds one pending release() per autorelease() call; the stage drains it at
// the end of every frame.
class AutoreleasePool final {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases everything added so far, including objects added while draining.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
