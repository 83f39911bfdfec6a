#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/io/ValueDict.h"

namespace engine {

using ValueArray = std::vector<Value>;
using ValueData = std::vector<uint8_t>;

// One node of a property-list tree: null, bool, integer, real, string, date, data, array or
// dictionary. Accessors never fail: asking for the wrong type gives the stated default.
class Value final {
public:
    enum class Type { Null, Bool, Integer, Real, String, Date, Data, Array, Dictionary };

    Value() = default;
    Value(bool value) : data_(value) {}
    // Any integer type; unsigned values above the int64 range wrap.
    template <std::integral T>
    requires(!std::is_same_v<T, bool>) Value(T value) : data_(static_cast<int64_t>(value)) {}
    Value(double value) : data_(value) {}
    Value(const std::string& value) : data_(std::in_place_type<CompactString>, value) {}
    Value(std::string_view value) : data_(std::in_place_type<CompactString>, value) {}
    Value(const char* value) : data_(std::in_place_type<CompactString>, value) {}
    Value(ValueData value) : data_(std::move(value)) {}
    Value(ValueArray value) : data_(std::move(value)) {}
    Value(ValueDict value) : data_(std::move(value)) {}

    // A date from the text "YYYY-MM-DDTHH:MM:SSZ" (UTC). The shorter forms "YYYY-MM-DDZ",
    // "YYYY-MM-DDTHHZ" and "YYYY-MM-DDTHH:MMZ" are accepted and completed with zeros.
    // Returns nullopt for any other text or an impossible date or time (years 1 to 9999).
    static std::optional<Value> makeDate(std::string_view text);

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    // Integer or real.
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isData() const { return type() == Type::Data; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Bool as is; a number is true when it is not zero.
    bool asBool(bool fallback = false) const;
    // Integer as is; bool as 0 or 1; a real truncated towards zero and clamped to the int64
    // range (NaN gives the fallback).
    int64_t asInt(int64_t fallback = 0) const;
    // Real as is; integer and bool converted.
    double asDouble(double fallback = 0.0) const;
    // The string, or an empty one for any other type; valid while the Value is unchanged.
    std::string_view asString() const;
    // The date's text "YYYY-MM-DDTHH:MM:SSZ", or an empty string for any other type.
    std::string_view asDate() const;
    const ValueData& asData() const;
    const ValueArray& asArray() const;
    const ValueDict& asDictionary() const;

    // For a dictionary, the value under key; a null Value when absent or not a dictionary.
    const Value& operator[](std::string_view key) const;

    // Deep equality. Types must match (the integer 1 differs from the real 1.0); reals compare
    // numerically except that NaN equals NaN, so a tree always equals its copy.
    bool operator==(const Value& other) const;

private:
    struct Date {
        CompactString text;
        bool operator==(const Date&) const = default;
    };

    // Alternatives in the order of Type.
    std::variant<std::monostate, bool, int64_t, double, CompactString, Date, ValueData, ValueArray,
                 ValueDict>
        data_;
};

template <class... Args>
Value& ValueDict::emplace(std::string_view key, Args&&... args) {
    const size_t index = indexOf(key);
    if (index < entries_.size()) {
        return entries_[index].second = Value(std::forward<Args>(args)...);
    }
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    indexLastEntry();
    return entries_.back().second;
}

}  // namespace engine
