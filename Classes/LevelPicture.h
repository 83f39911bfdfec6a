#pragma once

namespace engine {
class Node;
}
class Level;

// The picture of a level as the play and the editor show it.
class LevelPicture final {
public:
    // The tag of a level's first item; item i is tagged kFirstItemTag + i.
    static constexpr int kFirstItemTag = 2000;

    // Adds the level's background to `layer` at z 0, centred on the visible screen and
    // stretched over it, and the level's items over it in their order, each tagged, scaled
    // and turned as its layout says.
    static void addTo(engine::Node* layer, const Level& level);
};
