#include "system/spool_file.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>

namespace quibex_system {

// The runtime's tmpfile() makes its file in the root folder of the current
// drive, which an ordinary user may not write to: the user's folder for
// temporary files instead, opened so that closing it deletes it ("D").
std::FILE* OpenSpoolFile(int* error) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"qbx", 0, path) == 0) {
        *error = ENOENT;
        return nullptr;
    }
    errno = 0;
    std::FILE* file = _wfopen(path, L"w+bD");
    if (file == nullptr) {
        *error = errno != 0 ? errno : EIO;
        DeleteFileW(path);
    }
    return file;
}

}  // namespace quibex_system
