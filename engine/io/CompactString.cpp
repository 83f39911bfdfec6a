/*
 * Fills and hands over the fixed buffer that holds either a short text or the pointer and size of
 * an owned heap block, its last byte telling which.
 */
#include "engine/io/CompactString.h"

#include <ostream>

namespace engine {

CompactString::CompactString(std::string_view text) {
    assign(text);
}

CompactString& CompactString::operator=(const CompactString& other) {
    if (this != &other) {
        // Copied before the old block is released, in case other's text lies inside it.
        CompactString copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Takes over the other's block by copying its bytes; clearing the other keeps its destructor from
// freeing that block too.
CompactString& CompactString::operator=(CompactString&& other) noexcept {
    if (this != &other) {
        if (onHeap()) {
            release();
        }
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.clearBytes();
    }
    return *this;
}

// Frees nothing, so it must not be called on an object that owns a block.
void CompactString::assign(std::string_view text) {
    clearBytes();
    if (text.size() <= kInlineCapacity) {
        // size() may be zero with a null data().
        if (!text.empty()) {
            std::memcpy(bytes_, text.data(), text.size());
        }
        // With 30 bytes of text, byte 30 stays zero as the terminator and byte 31 holds the size.
        bytes_[kTagByte] = static_cast<char>(text.size());
        return;
    }
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    const size_t size = text.size();
    std::memcpy(bytes_, &block, sizeof block);
    std::memcpy(bytes_ + sizeof block, &size, sizeof size);
    bytes_[kTagByte] = kOnHeap;
}

void CompactString::release() {
    delete[] heapData();
}

std::ostream& operator<<(std::ostream& out, const CompactString& text) {
    return out << text.view();
}

}  // namespace engine
