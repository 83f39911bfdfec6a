/*
 * Sets a scene up to fill the window and finds the name it is reported under, falling back on
 * demangled class names.
 */
#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/base/Create.h"
#include "engine/Stage.h"

namespace engine {
namespace {

std::string demangledClassName(const Node& node) {
    // Node is polymorphic, so typeid yields the class of the actual object.
    const char* raw = typeid(node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : raw;
    // The demangler allocates its result with malloc; freeing null after a failure does nothing.
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

Scene* Scene::create() {
    return engine::create<Scene>(&Scene::init);
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Stage::instance()->windowSize());
    return true;
}

std::string Scene::reportedName() const {
    if (!name().empty())
        return name();
    // children() sorts first, so the front layer is the one with the lowest z-order.
    const auto& layers = children();
    return demangledClassName(layers.empty() ? static_cast<const Node&>(*this) : *layers.front());
}

}  // namespace engine
