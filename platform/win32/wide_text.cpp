#include "platform/win32/wide_text.h"

#include <algorithm>
#include <cstring>

#include "codepage/utf8.h"

namespace vcl::win32 {

std::wstring Wide(std::string_view utf8) { return Utf8ToUtf16(utf8); }

std::string Utf8(std::wstring_view wide) { return Utf16ToUtf8(wide); }

std::size_t Utf8Size(std::wstring_view wide) { return Utf8LengthOf(wide); }

std::size_t CopyUtf8(std::wstring_view wide, char* buffer, std::size_t capacity) {
    if (capacity == 0) return 0;
    const std::size_t length = Utf8LengthOf(wide);
    if (length < capacity) {
        const std::size_t written = WriteUtf8(wide, buffer);
        buffer[written] = '\0';
        return written;
    }
    const std::string whole = Utf16ToUtf8(wide);
    const std::size_t n = WholeCharactersWithin(whole, capacity - 1);
    std::memcpy(buffer, whole.data(), n);
    buffer[n] = '\0';
    return n;
}

std::wstring WindowTextOf(HWND hwnd) {
    const auto length = static_cast<std::size_t>(std::max<LRESULT>(::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 0));
    std::wstring text(length + 1, L'\0');
    const auto copied = static_cast<std::size_t>(std::max<LRESULT>(
        ::SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())), 0));
    text.resize(std::min(copied, length));
    return text;
}

void SetWindowTextOf(HWND hwnd, std::string_view utf8) {
    const std::wstring text = Wide(utf8);
    ::SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace vcl::win32
