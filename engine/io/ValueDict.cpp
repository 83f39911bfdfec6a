#include "engine/io/ValueDict.h"

#include <bit>
#include <functional>

#include "engine/io/Value.h"

namespace engine {
namespace {

size_t hashKey(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

}  // namespace

ValueDict::ValueDict() = default;
ValueDict::ValueDict(const ValueDict& other) = default;
ValueDict::ValueDict(ValueDict&& other) noexcept = default;
ValueDict& ValueDict::operator=(const ValueDict& other) = default;
ValueDict& ValueDict::operator=(ValueDict&& other) noexcept = default;
ValueDict::~ValueDict() = default;

size_t ValueDict::indexOf(std::string_view key) const {
    if (!slots_.empty()) {
        return indexedIndexOf(key);
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) {
            return i;
        }
    }
    return entries_.size();
}

size_t ValueDict::indexedIndexOf(std::string_view key) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hashKey(key) & mask;; slot = (slot + 1) & mask) {
        const uint32_t index = slots_[slot];
        if (index == kEmptySlot) {
            return entries_.size();
        }
        if (entries_[index].first == key) {
            return index;
        }
    }
}

const Value* ValueDict::find(std::string_view key) const {
    const size_t index = indexOf(key);
    return index < entries_.size() ? &entries_[index].second : nullptr;
}

Value* ValueDict::find(std::string_view key) {
    const size_t index = indexOf(key);
    return index < entries_.size() ? &entries_[index].second : nullptr;
}

Value& ValueDict::set(std::string_view key, Value value) {
    return emplace(key, std::move(value));
}

void ValueDict::indexLastEntry() {
    const size_t count = entries_.size();
    if (count >= kIndexThreshold) {
        // Keep the table at most half full.
        if (slots_.size() < count * 2) {
            rebuildIndex(std::bit_ceil(count * 4));
        } else {
            insertIntoIndex(static_cast<uint32_t>(count - 1));
        }
    }
}

bool ValueDict::contains(std::string_view key) const {
    return find(key) != nullptr;
}
size_t ValueDict::size() const {
    return entries_.size();
}
bool ValueDict::empty() const {
    return entries_.empty();
}
ValueDict::const_iterator ValueDict::begin() const {
    return entries_.begin();
}
ValueDict::const_iterator ValueDict::end() const {
    return entries_.end();
}
const ValueDict::Entry& ValueDict::entryAt(size_t index) const {
    return entries_[index];
}

void ValueDict::clear() {
    entries_.clear();
    slots_.clear();
}

void ValueDict::reserve(size_t count) {
    entries_.reserve(count);
}

std::vector<std::string> ValueDict::keys() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) {
        result.push_back(entry.first);
    }
    return result;
}

bool ValueDict::operator==(const ValueDict& other) const {
    return entries_ == other.entries_;
}

void ValueDict::rebuildIndex(size_t slotCount) {
    slots_.assign(slotCount, kEmptySlot);
    for (size_t i = 0; i < entries_.size(); ++i) {
        insertIntoIndex(static_cast<uint32_t>(i));
    }
}

void ValueDict::insertIntoIndex(uint32_t entryIndex) {
    const size_t mask = slots_.size() - 1;
    size_t slot = hashKey(entries_[entryIndex].first) & mask;
    while (slots_[slot] != kEmptySlot) {
        slot = (slot + 1) & mask;
    }
    slots_[slot] = entryIndex;
}

}  // namespace engine
