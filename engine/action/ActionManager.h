#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs actions on their targets, in the order they were added. It retains an
// action and its target while the action runs. An action added or resumed
// during a frame takes its first step on the next frame.
class ActionManager final {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActions(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* actionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Numbers the frame that starts; what is added or resumed during it
    // first advances in the next one.
    void beginFrame(uint64_t frame) { frame_ = frame; }
    void update(float dt);
    void clear();

private:
    struct Entry {
        Action* action;
        Node* target;
        bool paused;
        bool removed;
        uint64_t startFrame;
    };
    void finish(Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    uint64_t frame_ = 0;
    int updating_ = 0;
};

}  // namespace engine
