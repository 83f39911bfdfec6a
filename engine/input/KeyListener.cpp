/*
 * Makes key listeners through engine::create, as the constructor is private.
 */
#include "engine/input/KeyListener.h"

#include "engine/base/Create.h"

namespace engine {

KeyListener* KeyListener::create() {
    return engine::create<KeyListener>();
}

}  // namespace engine
