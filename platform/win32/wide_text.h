// The one place where text changes encoding: the program's texts are UTF-8,
// Windows' wide calls take UTF-16. Every character crosses whole, so a pane,
// the clipboard or a file name keeps what the user gave it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// The bytes of the UTF-8 of `wide`.
std::size_t Utf8Size(std::wstring_view wide);

// The UTF-8 of `wide` into `buffer`: at most capacity - 1 bytes, never half a
// character, and a closing zero; returns the bytes copied.
std::size_t CopyUtf8(std::wstring_view wide, char* buffer, std::size_t capacity);

// A window's whole text, through WM_GETTEXTLENGTH and WM_GETTEXT.
std::wstring WindowTextOf(HWND hwnd);

// Sets a window's whole text from UTF-8, through WM_SETTEXT.
void SetWindowTextOf(HWND hwnd, std::string_view utf8);

}  // namespace vcl::win32
