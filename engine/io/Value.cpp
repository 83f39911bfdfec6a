/*
 * Gives typed access to a variant in which a mismatch is not an error: the caller gets its
 * fallback, an empty view or a shared empty object. The numeric accessors convert among booleans,
 * integers and reals, while the others answer only for their exact type. makeDate checks and
 * normalises a date's text before storing it, so the dates it makes share one fixed form. Lookup
 * by key goes through asDictionary and so works on a value of any type.
 */
#include "engine/io/Value.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {
namespace {

const ValueData kEmptyData;
const ValueArray kEmptyArray;
const ValueDict kEmptyDict;
const Value kNullValue;

// Reads exactly `count` decimal digits at text[pos] into out.
bool readDigits(std::string_view text, size_t pos, size_t count, int& out) {
    // Checked first so that no index leaves text. Signs and spaces are refused like any other
    // non-digit, and on failure out may hold a partial number, as 1 for "1x".
    if (pos + count > text.size()) {
        return false;
    }
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// month indexes the table, so it must be 1 to 12; makeDate tests that first. By the century rule
// February has 28 days in 1900 and 29 in 2000.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<Value> Value::makeDate(std::string_view text) {
    // Fields after the date are optional, each only if the previous one is present; "Z" ends.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, 0, 4, year) || text.size() < 11 || text[4] != '-' ||
        !readDigits(text, 5, 2, month) || text[7] != '-' || !readDigits(text, 8, 2, day)) {
        return std::nullopt;
    }
    // Stays on the next separator or the closing Z: for 2024-02-29T10:30Z it goes 10, 13, 16,
    // where Z is not ':' and ends the loop with second still 0.
    size_t pos = 10;
    int* const timeFields[] = {&hour, &minute, &second};
    const char separators[] = {'T', ':', ':'};
    for (size_t field = 0; field < 3 && pos < text.size() && text[pos] == separators[field];
         ++field) {
        if (!readDigits(text, pos + 1, 2, *timeFields[field])) {
            return std::nullopt;
        }
        pos += 3;
    }
    if (pos + 1 != text.size() || text[pos] != 'Z') {
        return std::nullopt;
    }
    // Every bound is stated, so the text below has the width the format gives it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    char buffer[32];
    // Absent time fields are written as zeros, so 2024-02-29Z and 2024-02-29T00:00:00Z are stored
    // as the same text.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, hour,
                  minute, second);
    Value result;
    result.data_ = Date{CompactString(buffer)};
    return result;
}

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Integer:
            return std::get<int64_t>(data_) != 0;
        case Type::Real:
            return std::get<double>(data_) != 0.0;
        default:
            return fallback;
    }
}

int64_t Value::asInt(int64_t fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer:
            return std::get<int64_t>(data_);
        case Type::Real: {
            const double real = std::get<double>(data_);
            // NaN fails both comparisons below and would reach the cast, which is undefined for
            // it.
            if (std::isnan(real)) {
                return fallback;
            }
            // 2^63 is exact as a double; anything at or beyond it does not fit.
            constexpr double kLimit = 9223372036854775808.0;
            if (real >= kLimit) {
                return std::numeric_limits<int64_t>::max();
            }
            // -2^63 itself fits, hence < here but >= above. The cast then truncates toward zero,
            // -2.7 giving -2.
            if (real < -kLimit) {
                return std::numeric_limits<int64_t>::min();
            }
            return static_cast<int64_t>(real);
        }
        default:
            return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(std::get<int64_t>(data_));
        case Type::Real:
            return std::get<double>(data_);
        default:
            return fallback;
    }
}

std::string_view Value::asString() const {
    const auto* text = std::get_if<CompactString>(&data_);
    return text ? text->view() : std::string_view();
}

std::string_view Value::asDate() const {
    const auto* date = std::get_if<Date>(&data_);
    return date ? date->text.view() : std::string_view();
}

const ValueData& Value::asData() const {
    const auto* data = std::get_if<ValueData>(&data_);
    return data ? *data : kEmptyData;
}

const ValueArray& Value::asArray() const {
    const auto* array = std::get_if<ValueArray>(&data_);
    return array ? *array : kEmptyArray;
}

const ValueDict& Value::asDictionary() const {
    const auto* dict = std::get_if<ValueDict>(&data_);
    return dict ? *dict : kEmptyDict;
}

const Value& Value::operator[](std::string_view key) const {
    // On a value that is not a dictionary this searches kEmptyDict, so lookups can be chained
    // without type checks.
    const Value* found = asDictionary().find(key);
    return found ? *found : kNullValue;
}

bool Value::operator==(const Value& other) const {
    // NaN equals NaN here, unlike in plain double comparison, so a real value always equals
    // itself. An integer 1 and a real 1.0 are different alternatives of the variant and compare
    // unequal.
    if (isReal() && other.isReal()) {
        const double a = std::get<double>(data_);
        const double b = std::get<double>(other.data_);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    return data_ == other.data_;
}

}  // namespace engine
