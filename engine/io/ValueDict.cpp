/*
 * Keeps the entries in one vector in insertion order and, from kIndexThreshold entries on, a hash
 * table that holds only positions in that vector. Lookups go through indexOf, which scans the
 * vector or probes the table. A new key is appended first and indexed afterwards, because slotFor
 * reads the keys back from the vector. Entries are removed only all together, by clear, so a
 * position held in a slot stays right and probing needs no markers for deleted slots.
 */
#include "engine/io/ValueDict.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/io/Value.h"

namespace engine {
namespace {

// Mixes the key eight bytes at a time (keys are short) and keeps the best mixed, high half of
// the last product.
uint32_t tagOf(std::string_view key) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    // Starting from the length keeps apart keys that differ only in trailing zero bytes, since the
    // last word below is padded with zeros.
    uint64_t hash = key.size() * kMultiplier;
    const char* bytes = key.data();
    size_t left = key.size();
    for (; left >= 8; bytes += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    uint64_t word = 0;
    for (size_t i = 0; i < left; ++i) {
        word |= uint64_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
    }
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
    return static_cast<uint32_t>((hash * kMultiplier) >> 32);
}

// Equals kEmptySlot only if tag and index are both 0xFFFFFFFF, so the table relies on there being
// fewer entries than that.
uint64_t slotHolding(uint32_t tag, size_t entryIndex) {
    return uint64_t{tag} << 32 | static_cast<uint32_t>(entryIndex);
}

}  // namespace

ValueDict::ValueDict() = default;
ValueDict::ValueDict(const ValueDict& other) : entries_(other.entries_) {
    // The positions in the slots are as true for the copied vector as for the original, so the
    // table is copied without hashing; the extra word is the slot count.
    if (other.index_) {
        const size_t words = other.slotCount() + 1;
        index_.reset(new uint64_t[words]);  // left uninitialised: copied over at once
        std::copy_n(other.index_.get(), words, index_.get());
    }
}
ValueDict::ValueDict(ValueDict&& other) noexcept = default;
ValueDict& ValueDict::operator=(const ValueDict& other) {
    // The copy is complete before it is moved in, so an exception while copying leaves this
    // dictionary as it was.
    if (this != &other) {
        *this = ValueDict(other);
    }
    return *this;
}
ValueDict& ValueDict::operator=(ValueDict&& other) noexcept = default;
ValueDict::~ValueDict() = default;

void ValueDict::resetIndex(size_t slotCount) {
    index_.reset(new uint64_t[slotCount + 1]);  // left uninitialised: filled at once
    index_[0] = slotCount;
    std::fill_n(slots(), slotCount, kEmptySlot);
}

ValueDict ValueDict::fromEntries(std::vector<Entry> entries) {
    ValueDict dict;
    dict.entries_ = std::move(entries);
    if (dict.indexDistinctEntries()) {
        return dict;
    }
    std::vector<Entry> all = std::move(dict.entries_);
    dict.entries_.clear();
    // The failed pass may leave a partly filled table whose positions refer to the entries just
    // moved out; set must start without it. With keys a, b, a the loop then gives a, b, with a
    // holding the later value.
    dict.index_.reset();
    dict.entries_.reserve(all.size());
    for (Entry& entry : all) {
        dict.set(entry.first, std::move(entry.second));
    }
    return dict;
}

bool ValueDict::indexDistinctEntries() {
    const size_t count = entries_.size();
    if (count < kIndexThreshold) {
        for (size_t i = 1; i < count; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (entries_[i].first == entries_[j].first) {
                    return false;
                }
            }
        }
        return true;
    }
    // 8 entries get 16 slots and 9 get 32, so the table starts at most half full.
    resetIndex(std::bit_ceil(count * 2));
    uint64_t* const table = slots();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t tag = tagOf(entries_[i].first);
        const size_t slot = slotFor(tag, entries_[i].first);
        // slotFor stops at a used slot only when its key equals the one sought, so a used slot
        // means a repeated key.
        if (table[slot] != kEmptySlot) {
            return false;
        }
        table[slot] = slotHolding(tag, i);
    }
    return true;
}

size_t ValueDict::indexOf(std::string_view key) const {
    if (index_) {
        const uint64_t held = slots()[slotFor(tagOf(key), key)];
        return held == kEmptySlot ? entries_.size() : static_cast<uint32_t>(held);
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) {
            return i;
        }
    }
    return entries_.size();
}

// Needs an index. The loop ends because at least half of the slots are free. Probing wraps round:
// in 16 slots, a tag ending in 0xF tries slot 15, then 0, then 1.
size_t ValueDict::slotFor(uint32_t tag, std::string_view key) const {
    const uint64_t* const table = slots();
    const size_t mask = slotCount() - 1;
    for (size_t slot = tag & mask;; slot = (slot + 1) & mask) {
        const uint64_t held = table[slot];
        if (held == kEmptySlot ||
            (held >> 32 == tag && entries_[static_cast<uint32_t>(held)].first == key)) {
            return slot;
        }
    }
}

// The pointer lasts until the entries move: adding a key may reallocate the vector.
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

// Must follow each append of a key known to be absent. Growing by set, the 8th entry makes a table
// of 32 slots, which serves up to 16 entries; the 17th needs 34 and gets 128.
void ValueDict::indexLastEntry() {
    const size_t count = entries_.size();
    if (count < kIndexThreshold) {
        return;
    }
    if (slotCount() < count * 2) {
        rebuildIndex(std::bit_ceil(count * 4));
        return;
    }
    const CompactString& key = entries_.back().first;
    const uint32_t tag = tagOf(key);
    slots()[slotFor(tag, key)] = slotHolding(tag, count - 1);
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
    index_.reset();
}

void ValueDict::reserve(size_t count) {
    entries_.reserve(count);
}

std::vector<std::string> ValueDict::keys() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) {
        result.push_back(entry.first.str());
    }
    return result;
}

// The index is left out because equal dictionaries may have different tables: 8 entries take 16
// slots through fromEntries but 32 through set.
bool ValueDict::operator==(const ValueDict& other) const {
    return entries_ == other.entries_;
}

void ValueDict::rebuildIndex(size_t slotCount) {
    // Entries already indexed move by their tags; the rest are hashed.
    const std::unique_ptr<uint64_t[]> old = std::move(index_);
    resetIndex(slotCount);
    uint64_t* const table = slots();
    const size_t mask = slotCount - 1;
    // Takes the first free slot without comparing keys, which is enough because the entries are
    // already distinct.
    auto place = [&](uint64_t held) {
        size_t slot = (held >> 32) & mask;
        while (table[slot] != kEmptySlot) {
            slot = (slot + 1) & mask;
        }
        table[slot] = held;
    };
    size_t indexed = 0;
    if (old) {
        for (size_t i = 1; i <= old[0]; ++i) {
            if (old[i] != kEmptySlot) {
                place(old[i]);
                ++indexed;
            }
        }
    }
    // Entries are indexed in order, so the old table covers exactly the first `indexed` of them,
    // and only those after it still need a hash.
    for (size_t i = indexed; i < entries_.size(); ++i) {
        place(slotHolding(tagOf(entries_[i].first), i));
    }
}

}  // namespace engine
