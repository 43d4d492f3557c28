#include <cstring>

#include "platform/clipboard.h"
#include "platform/memory/state.h"

namespace vcl {

namespace {

void Open() {
    if (memory::Memory().clipboardBusy) throw ClipboardError("clipboard held by another program");
}

}  // namespace

bool TClipboard::HasText() {
    memory::MaybeFail(memory::Operation::ClipboardHasText, {});
    return memory::Memory().clipboardText.has_value();
}

void TClipboard::SetTextBuf(const char* text) {
    Open();
    memory::Memory().clipboardText = std::string(text);
}

std::optional<TextBuffer> TClipboard::GetTextBuf() {
    Open();
    const auto& state = memory::Memory();
    if (!state.clipboardText || state.clipboardYieldsNoData) return std::nullopt;
    const std::string& text = *state.clipboardText;
    const std::size_t length = strnlen(text.data(), text.size());
    TextBuffer buffer(length + 1);
    std::memcpy(buffer.Data(), text.data(), length);
    return buffer;
}

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

}  // namespace vcl
