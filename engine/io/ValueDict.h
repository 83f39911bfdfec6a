#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/CompactString.h"

namespace engine {

class Value;

// A dictionary of Values that keeps its keys in insertion (file) order.
// Setting a key that is already present keeps the key's position and replaces its value.
// Lookups scan small dictionaries and use a hash index from kIndexThreshold entries on.
// (Members are defined out of line: Value is incomplete here.)
class ValueDict final {
public:
    using Entry = std::pair<CompactString, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    static constexpr size_t kIndexThreshold = 8;

    ValueDict();
    ValueDict(const ValueDict& other);
    ValueDict(ValueDict&& other) noexcept;
    ValueDict& operator=(const ValueDict& other);
    ValueDict& operator=(ValueDict&& other) noexcept;
    ~ValueDict();

    // The dictionary that setting each entry in turn would make (a later duplicate key replaces
    // the earlier value in place), built in one pass when the keys are distinct.
    static ValueDict fromEntries(std::vector<Entry> entries);

    // The value stored under key, or null when the key is absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const;

    // Stores value under key and returns the stored value.
    Value& set(std::string_view key, Value value);
    // Stores Value(args...) under key, made in place, and returns the stored value.
    // (Defined in Value.h, where Value is complete.)
    template <class... Args>
    Value& emplace(std::string_view key, Args&&... args);

    size_t size() const;
    bool empty() const;
    void clear();
    void reserve(size_t count);

    // Entries in order; an entry's key is .first, its value .second.
    const_iterator begin() const;
    const_iterator end() const;
    const Entry& entryAt(size_t index) const;

    // The keys in order.
    std::vector<std::string> keys() const;

    // Equal when both hold equal values under the same keys in the same order.
    bool operator==(const ValueDict& other) const;

private:
    // A slot of the index holds its key's tag (32 bits of the key's hash) above the entry's
    // index; the tag's low bits pick the slot, the rest spare most key comparisons.
    static constexpr uint64_t kEmptySlot = UINT64_MAX;

    // The index of key's entry, or size() when the key is absent: by a scan below the
    // threshold, through the hash index from it on.
    size_t indexOf(std::string_view key) const;
    // The slot that holds key's entry, or the free slot where it would go.
    size_t slotFor(uint32_t tag, std::string_view key) const;
    // Indexes the entry just appended, once there are kIndexThreshold entries.
    void indexLastEntry();
    // Indexes every entry in a table of slotCount slots (a power of two at least twice size()).
    void rebuildIndex(size_t slotCount);
    // Indexes all entries (when there are enough to need it); false when a key repeats.
    bool indexDistinctEntries();
    // A table of slotCount free slots in place of the index.
    void resetIndex(size_t slotCount);
    size_t slotCount() const { return index_ ? index_[0] : 0; }
    uint64_t* slots() const { return index_.get() + 1; }

    std::vector<Entry> entries_;
    // The slot count, then an open-addressing table of that many slots (kEmptySlot when free),
    // at most half full; null below the threshold.
    std::unique_ptr<uint64_t[]> index_;
};

}  // namespace engine
