#pragma once

#include <new>

// The factory shape every screen and widget of the game follows: construct,
// initialise, and hand out autoreleased, or destroy and return null when the
// initialiser fails.
template <class T>
T* createInitialised() {
    T* object = new (std::nothrow) T();
    if (object && object->init()) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}
