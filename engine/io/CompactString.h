#pragma once

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

// An immutable text for the keys and strings of a property-list tree. Up to kInlineCapacity
// bytes are kept in the object itself, with no heap block; a longer text takes one block of
// exactly its size. Always NUL-terminated. A moved-from string is empty.
class CompactString final {
public:
    static constexpr size_t kInlineCapacity = 30;

    CompactString() noexcept { clearBytes(); }
    CompactString(std::string_view text);
    CompactString(const char* text) : CompactString(std::string_view(text ? text : "")) {}
    CompactString(const std::string& text) : CompactString(std::string_view(text)) {}
    CompactString(const CompactString& other) : CompactString(other.view()) {}
    CompactString(CompactString&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.clearBytes();
    }
    CompactString& operator=(const CompactString& other);
    CompactString& operator=(CompactString&& other) noexcept;
    ~CompactString() {
        if (onHeap()) {
            release();
        }
    }

    const char* data() const { return onHeap() ? heapData() : bytes_; }
    // Named as std::string names it.
    const char* c_str() const { return data(); }  // NOLINT(readability-identifier-naming)
    size_t size() const { return onHeap() ? heapSize() : inlineSize(); }
    bool empty() const { return size() == 0; }
    std::string_view view() const {
        return onHeap() ? std::string_view(heapData(), heapSize())
                        : std::string_view(bytes_, inlineSize());
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    friend bool operator==(const CompactString& a, const CompactString& b) {
        // Texts of different sizes differ in the tag; two inline ones compare all their bytes.
        if (a.bytes_[kTagByte] != b.bytes_[kTagByte]) {
            return false;
        }
        return a.onHeap() ? a.view() == b.view() : std::memcmp(a.bytes_, b.bytes_, kBytes) == 0;
    }
    friend bool operator==(const CompactString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CompactString& a, const char* b) {
        return a.view() == std::string_view(b);
    }
    friend bool operator==(const CompactString& a, const std::string& b) {
        return a.view() == std::string_view(b);
    }

private:
    // bytes_[kTagByte] is the size of an inline text, which is followed by zeros, or kOnHeap;
    // a heap text's block pointer and size are at the start of bytes_.
    static constexpr size_t kBytes = 32;
    static constexpr size_t kTagByte = kBytes - 1;
    static constexpr char kOnHeap = static_cast<char>(0x7F);

    bool onHeap() const { return bytes_[kTagByte] == kOnHeap; }
    size_t inlineSize() const { return static_cast<unsigned char>(bytes_[kTagByte]); }
    const char* heapData() const {
        const char* data;
        std::memcpy(&data, bytes_, sizeof data);
        return data;
    }
    size_t heapSize() const {
        size_t size;
        std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
        return size;
    }
    void clearBytes() { std::memset(bytes_, 0, sizeof bytes_); }
    void assign(std::string_view text);
    void release();

    alignas(8) char bytes_[kBytes];
};

std::ostream& operator<<(std::ostream& out, const CompactString& text);

}  // namespace engine
