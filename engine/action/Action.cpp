/*
 * Binds an action to its target; stopping clears the pointer.
 */
#include "engine/action/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

}  // namespace engine
