// The system clipboard's CF_TEXT, opened for one operation at a time.
#include "platform/clipboard.h"

#include <cstring>
#include <new>

#include "platform/win32/state.h"

namespace vcl {
namespace {

// The clipboard, open for one scope. Another program may hold it for a moment:
// try for about a quarter of a second before giving up.
class ClipboardSession {
public:
    ClipboardSession() {
        constexpr int kTries = 10;
        constexpr DWORD kPauseMs = 25;
        HWND owner = win32::MainWindow();
        for (int attempt = 0; attempt < kTries; ++attempt) {
            if (::OpenClipboard(owner)) return;
            if (attempt + 1 < kTries) ::Sleep(kPauseMs);
        }
        throw ClipboardError("the clipboard is held by another program");
    }
    ~ClipboardSession() { ::CloseClipboard(); }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
};

class GlobalLockScope {
public:
    explicit GlobalLockScope(HGLOBAL memory) : memory_(memory), data_(static_cast<char*>(::GlobalLock(memory))) {}
    ~GlobalLockScope() {
        if (data_) ::GlobalUnlock(memory_);
    }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;
    char* data() const { return data_; }

private:
    HGLOBAL memory_;
    char* data_;
};

}  // namespace

bool TClipboard::HasText() { return ::IsClipboardFormatAvailable(CF_TEXT) != FALSE; }

void TClipboard::SetTextBuf(const char* text) {
    ClipboardSession session;
    if (!::EmptyClipboard()) throw ClipboardError("the clipboard cannot be emptied");
    const std::size_t size = std::strlen(text) + 1;
    win32::GlobalOwner memory(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory) throw std::bad_alloc();
    {
        GlobalLockScope lock(memory.get());
        if (!lock.data()) throw ClipboardError("the clipboard memory cannot be locked");
        std::memcpy(lock.data(), text, size);
    }
    if (!::SetClipboardData(CF_TEXT, memory.get())) throw ClipboardError("the clipboard refused the text");
    memory.release();  // the clipboard owns it now
}

std::optional<TextBuffer> TClipboard::GetTextBuf() {
    ClipboardSession session;
    HANDLE data = ::GetClipboardData(CF_TEXT);
    if (!data) return std::nullopt;
    GlobalLockScope lock(data);
    if (!lock.data()) return std::nullopt;
    const std::size_t length = strnlen(lock.data(), ::GlobalSize(data));
    TextBuffer buffer(length + 1);  // zero-filled: the closing zero is already there
    std::memcpy(buffer.Data(), lock.data(), length);
    return std::optional<TextBuffer>(std::move(buffer));
}

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

}  // namespace vcl
