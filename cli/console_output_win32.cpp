#include "cli/console_output.h"

#include <windows.h>

#include <io.h>

#include <string>

namespace quibex_cli {

namespace {

// The console behind the stream, or nullptr for a file, a pipe or nothing.
HANDLE ConsoleOf(std::FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0) return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool WriteText(std::FILE* stream, std::string_view text) {
    HANDLE console = ConsoleOf(stream);
    if (!console) return std::fwrite(text.data(), 1, text.size(), stream) == text.size();

    // What the stream still holds goes out first, in its order.
    if (std::fflush(stream) != 0) return false;
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    const int length = MultiByteToWideChar(1252, 0, text.data(), size, wide.data(), size);
    if (length <= 0) return false;
    for (int done = 0; done < length;) {
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(length - done), &written, nullptr) ||
            written == 0)
            return false;
        done += static_cast<int>(written);
    }
    return true;
}

}  // namespace quibex_cli
