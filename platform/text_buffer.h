// A block of UTF-8 text owned by one command and released on every path.
#pragma once

#include <cstddef>
#include <memory>

namespace vcl {

class TextBuffer {
public:
    // Throws std::bad_alloc when the memory cannot be had. The block is zero-filled.
    explicit TextBuffer(std::size_t capacity);
    ~TextBuffer();
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&&) = delete;
    TextBuffer(const TextBuffer&) = delete;

    char* Data() { return data_.get(); }
    const char* Data() const { return data_.get(); }
    std::size_t Capacity() const { return capacity_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_;
};

}  // namespace vcl
