#include "system/files.h"

#include <windows.h>

#include <io.h>

#include <cerrno>
#include <cstdio>

#include "codepage/utf8.h"
#include "system/file_map.h"

namespace quibex_system {

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return _wfopen(Utf8ToUtf16(path).c_str(), Utf8ToUtf16(mode).c_str());
}

// Opened as ReadWholeFile opens it, for the same errors; the view of the
// mapping keeps the file once the handles are closed.
int MapFile(const std::string& path, std::size_t max_bytes, FileBytes* file) {
    errno = 0;
    const FileOwner opened(OpenFile(path, "rb"));
    if (!opened) return errno != 0 ? errno : ENOENT;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(opened.get())));
    LARGE_INTEGER size;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size) ||
        size.QuadPart == 0)
        return kNotMapped;
    if (static_cast<unsigned long long>(size.QuadPart) > max_bytes) return EFBIG;
    const HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) return kNotMapped;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(mapping);
    if (view == nullptr) return kNotMapped;
    file->bytes = std::string_view(static_cast<const char*>(view), static_cast<std::size_t>(size.QuadPart));
    file->keeper = std::shared_ptr<const void>(view, [](const void* v) { UnmapViewOfFile(v); });
    return 0;
}

}  // namespace quibex_system
