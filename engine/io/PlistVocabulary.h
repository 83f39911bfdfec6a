#pragma once

#include <string_view>

namespace engine {

// The element names of Apple's property-list DTD below <plist>, shared by the quick and the
// full reader.
class PlistVocabulary final {
public:
    enum class Kind { Dict, Array, String, Integer, Real, True, False, Date, Data, Key, Unknown };

    // The element name of kind; empty for Unknown.
    static constexpr std::string_view nameOf(Kind kind) {
        switch (kind) {
            case Kind::Dict:
                return "dict";
            case Kind::Array:
                return "array";
            case Kind::String:
                return "string";
            case Kind::Integer:
                return "integer";
            case Kind::Real:
                return "real";
            case Kind::True:
                return "true";
            case Kind::False:
                return "false";
            case Kind::Date:
                return "date";
            case Kind::Data:
                return "data";
            case Kind::Key:
                return "key";
            case Kind::Unknown:
                break;
        }
        return {};
    }

    // The kind whose element name is exactly name; Unknown for any other name.
    static constexpr Kind kindNamed(std::string_view name) {
        for (int k = 0; k < static_cast<int>(Kind::Unknown); ++k) {
            if (nameOf(static_cast<Kind>(k)) == name) {
                return static_cast<Kind>(k);
            }
        }
        return Kind::Unknown;
    }
};

}  // namespace engine
