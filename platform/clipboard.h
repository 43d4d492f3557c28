// The system clipboard, plain text only (UTF-8 here, Unicode text on the system).
#pragma once

#include <optional>
#include <stdexcept>

#include "platform/text_buffer.h"

namespace vcl {

struct ClipboardError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TClipboard {
public:
    // True when the clipboard offers plain text.
    bool HasText();
    // Replaces all the clipboard holds with the text, up to and with its zero byte.
    // Throws ClipboardError when the clipboard cannot be had.
    void SetTextBuf(const char* text);
    // The clipboard's whole text up to its zero byte, in a buffer of its own with
    // the zero byte after it; nothing when the clipboard announces text but yields
    // none. Throws ClipboardError when the clipboard cannot be had.
    std::optional<TextBuffer> GetTextBuf();
};

TClipboard& Clipboard();

}  // namespace vcl
