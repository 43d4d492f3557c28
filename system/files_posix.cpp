#include "system/files.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/file_map.h"

namespace quibex_system {

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

int MapFile(const std::string& path, std::size_t max_bytes, FileBytes* file) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return errno;
    struct stat status;
    int result = kNotMapped;
    if (fstat(descriptor, &status) != 0) {
        result = errno;
    } else if (S_ISDIR(status.st_mode)) {
        result = EISDIR;
    } else if (S_ISREG(status.st_mode) && static_cast<unsigned long long>(status.st_size) > max_bytes) {
        result = EFBIG;
    } else if (S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (view != MAP_FAILED) {
            file->bytes = std::string_view(static_cast<const char*>(view), size);
            file->keeper =
                std::shared_ptr<const void>(view, [size](const void* v) { munmap(const_cast<void*>(v), size); });
            result = 0;
        }
    }
    close(descriptor);
    return result;
}

}  // namespace quibex_system
