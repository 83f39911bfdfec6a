/*
 * Makes zoom listeners through engine::create, as the constructor is private.
 */
#include "engine/input/ZoomListener.h"

#include "engine/base/Create.h"

namespace engine {

ZoomListener* ZoomListener::create() {
    return engine::create<ZoomListener>();
}

}  // namespace engine
