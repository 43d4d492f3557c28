#include "system/console.h"

#include <windows.h>

#include <io.h>

#include <string>

#include "codepage/utf8.h"

namespace quibex_system {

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
    if (!console) {
        const std::string bytes = Utf8To1252(text);
        return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    }

    // What the stream still holds goes out first, in its order.
    if (std::fflush(stream) != 0) return false;
    const std::wstring wide = Utf8ToUtf16(text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written, nullptr) ||
            written == 0)
            return false;
        done += written;
    }
    return true;
}

}  // namespace quibex_system
