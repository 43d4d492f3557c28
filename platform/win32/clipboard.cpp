// The system clipboard's CF_UNICODETEXT, opened for one operation at a time.
// The system offers it as CF_TEXT to programs that read only that, and offers
// a CF_TEXT that another program put as CF_UNICODETEXT.
#include "platform/clipboard.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <new>

#include "platform/win32/state.h"
#include "platform/win32/wide_text.h"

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
    explicit GlobalLockScope(HGLOBAL memory) : memory_(memory), data_(static_cast<wchar_t*>(::GlobalLock(memory))) {}
    ~GlobalLockScope() {
        if (data_) ::GlobalUnlock(memory_);
    }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;
    wchar_t* data() const { return data_; }

private:
    HGLOBAL memory_;
    wchar_t* data_;
};

}  // namespace

bool TClipboard::HasText() { return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }

void TClipboard::SetTextBuf(const char* text) {
    ClipboardSession session;
    if (!::EmptyClipboard()) throw ClipboardError("the clipboard cannot be emptied");
    const std::wstring wide = win32::Wide(text);
    const std::size_t size = (wide.size() + 1) * sizeof(wchar_t);
    win32::GlobalOwner memory(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory) throw std::bad_alloc();
    {
        GlobalLockScope lock(memory.get());
        if (!lock.data()) throw ClipboardError("the clipboard memory cannot be locked");
        std::memcpy(lock.data(), wide.c_str(), size);
    }
    if (!::SetClipboardData(CF_UNICODETEXT, memory.get())) throw ClipboardError("the clipboard refused the text");
    memory.release();  // the clipboard owns it now
}

std::optional<TextBuffer> TClipboard::GetTextBuf() {
    ClipboardSession session;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    GlobalLockScope lock(data);
    if (!lock.data()) return std::nullopt;
    const std::wstring_view wide(lock.data(), wcsnlen(lock.data(), ::GlobalSize(data) / sizeof(wchar_t)));
    const std::size_t length = win32::Utf8Size(wide);
    TextBuffer buffer(length + 1);
    win32::CopyUtf8(wide, buffer.Data(), buffer.Capacity());
    return std::optional<TextBuffer>(std::move(buffer));
}

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

}  // namespace vcl
