#pragma once

#include <new>
#include <utility>

namespace engine {

template <class T, class... Args>
T* create(Args&&... args);
template <class T, class Owner, class... Params, class... Args>
T* create(bool (Owner::*init)(Params...), Args&&... args);

// Builds the objects create<T> hands out. A class whose constructor is not public befriends
// it (`friend class engine::Creation;`), so that only create<T> makes one.
class Creation {
    template <class T, class... Args>
    static T* make(Args&&... args) {
        return new (std::nothrow) T(std::forward<Args>(args)...);
    }

    template <class T, class... Args>
    friend T* create(Args&&... args);
    template <class T, class Owner, class... Params, class... Args>
    friend T* create(bool (Owner::*init)(Params...), Args&&... args);
};

// A new T built from `args`, autoreleased; null when memory runs out.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = Creation::make<T>(std::forward<Args>(args)...);
    if (object)
        object->autorelease();
    return object;
}

// A new T built without arguments and initialised by `init` (a member function of T or of a
// base of T) called with `args`, autoreleased; null, the T destroyed, when `init` returns false
// or memory runs out.
template <class T, class Owner, class... Params, class... Args>
T* create(bool (Owner::*init)(Params...), Args&&... args) {
    T* object = Creation::make<T>();
    if (object && (object->*init)(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
