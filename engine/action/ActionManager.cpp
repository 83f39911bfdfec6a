/*
 * Keeps a list of running actions and steps them in order. Removal has two stages: finish() marks
 * an entry and stops its action, and compact() later erases marked entries and drops their
 * references. The updating_ counter holds compaction back while a loop walks the list, so
 * callbacks may remove actions in the middle of it. beginFrame() has to advance the frame number
 * before update(), or new entries never become due.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    clear();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    // These two references belong to the entry and are given back in compact().
    action->retain();
    target->retain();
    entries_.push_back({action, target, paused, false, frame_});
    action->startWithTarget(target);
}

void ActionManager::finish(Entry& entry) {
    if (entry.removed) {
        return;
    }
    // Marked before stop() runs, so a removal made from inside stop() finds nothing left to do.
    entry.removed = true;
    if (entry.action->target()) {
        entry.action->stop();
    }
    // Compacting may erase the entry, so callers must not use it or go on iterating after an
    // immediate finish().
    if (!updating_) {
        compact();
    }
}

void ActionManager::compact() {
    std::vector<Entry> removed;
    // The stable partition keeps the surviving actions in the order they were added.
    auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                       [](const Entry& e) { return !e.removed; });
    removed.assign(split, entries_.end());
    entries_.erase(split, entries_.end());
    // Releasing may destroy targets whose destructors call back in here.
    for (Entry& e : removed) {
        e.action->release();
        e.target->release();
    }
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_) {
        if (e.action == action && !e.removed) {
            finish(e);
            return;
        }
    }
}

void ActionManager::removeAllActions(Node* target) {
    ++updating_;  // defer compaction until every entry is marked
    for (auto& e : entries_) {
        if (e.target == target)
            finish(e);
    }
    --updating_;
    if (!updating_)
        compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries_) {
        if (!e.removed && e.target == target && e.action->tag() == tag) {
            finish(e);
            return;
        }
    }
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_) {
        if (!e.removed && e.target == target && e.action->tag() == tag)
            return e.action;
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::pauseTarget(Node* target) {
    for (auto& e : entries_) {
        if (e.target == target)
            e.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (auto& e : entries_) {
        // Entries that were not paused keep their start frame, so a needless resume does not cost
        // them a step.
        if (e.target == target && e.paused) {
            e.paused = false;
            e.startFrame = frame_;
        }
    }
}

void ActionManager::update(float dt) {
    ++updating_;
    // Entries added by a step lie beyond this count and wait for a later update.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Index again each time: steps may add entries and reallocate.
        if (entries_[i].removed || entries_[i].paused || entries_[i].startFrame >= frame_) {
            // An entry added in frame 7 is skipped while frame_ is 7 and first steps in frame 8.
            continue;
        }
        Action* action = entries_[i].action;
        action->step(dt);
        // The step may have removed its own entry; the action is still alive here because its
        // release waits for compact().
        if (!entries_[i].removed && action->isDone()) {
            finish(entries_[i]);
        }
    }
    --updating_;
    if (!updating_)
        compact();
}

void ActionManager::clear() {
    ++updating_;
    for (auto& e : entries_)
        finish(e);
    --updating_;
    if (!updating_)
        compact();
}

}  // namespace engine
