#include "system/spool_file.h"

#include <cerrno>

namespace quibex_system {

std::FILE* OpenSpoolFile(int* error) {
    errno = 0;
    std::FILE* file = std::tmpfile();
    if (file == nullptr) *error = errno != 0 ? errno : EIO;
    return file;
}

}  // namespace quibex_system
