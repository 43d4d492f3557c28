#include "platform/text_buffer.h"

namespace vcl {

TextBuffer::TextBuffer(std::size_t capacity) : data_(new char[capacity]()), capacity_(capacity) {}

TextBuffer::~TextBuffer() = default;

TextBuffer::TextBuffer(TextBuffer&& other) noexcept : data_(std::move(other.data_)), capacity_(other.capacity_) {}

}  // namespace vcl
