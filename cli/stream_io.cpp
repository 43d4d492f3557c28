#include "cli/stream_io.h"

#include <cerrno>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quibex_cli {

namespace {

#ifdef _WIN32
// The runtime takes an unsigned count; no chunk comes near its limit.
long SystemRead(int fd, char* buffer, std::size_t capacity) {
    return _read(fd, buffer, static_cast<unsigned>(capacity));
}
long SystemWrite(int fd, const char* data, std::size_t n) { return _write(fd, data, static_cast<unsigned>(n)); }
int Descriptor(std::FILE* file) { return _fileno(file); }
bool IsRegular(int fd) {
    struct _stat64 status;
    return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}
long long Seek(int fd, long long offset, int whence) { return _lseeki64(fd, offset, whence); }
#else
long SystemRead(int fd, char* buffer, std::size_t capacity) { return static_cast<long>(read(fd, buffer, capacity)); }
long SystemWrite(int fd, const char* data, std::size_t n) { return static_cast<long>(write(fd, data, n)); }
int Descriptor(std::FILE* file) { return fileno(file); }
bool IsRegular(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}
long long Seek(int fd, long long offset, int whence) { return static_cast<long long>(lseek(fd, offset, whence)); }
#endif

}  // namespace

long long RereadableOffset(std::FILE* file) {
    const int fd = Descriptor(file);
    return IsRegular(fd) ? Seek(fd, 0, SEEK_CUR) : -1;
}

int SeekTo(std::FILE* file, long long offset) {
    errno = 0;
    return Seek(Descriptor(file), offset, SEEK_SET) == offset ? 0 : (errno != 0 ? errno : EIO);
}

Reader SystemReader(std::FILE* file) {
    const int fd = Descriptor(file);
    return [fd](char* buffer, std::size_t capacity) -> ReadResult {
        for (;;) {
            const long got = SystemRead(fd, buffer, capacity);
            if (got >= 0) return {static_cast<std::size_t>(got), 0};
            if (errno != EINTR) return {0, errno != 0 ? errno : EIO};
        }
    };
}

Writer SystemWriter(std::FILE* file) {
    std::fflush(file);
    const int fd = Descriptor(file);
    return [fd](const char* data, std::size_t n) -> int {
        while (n > 0) {
            const long put = SystemWrite(fd, data, n);
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno != 0 ? errno : EIO;
            }
            if (put == 0) return EIO;  // nothing taken and no reason given: do not spin
            data += put;
            n -= static_cast<std::size_t>(put);
        }
        return 0;
    };
}

}  // namespace quibex_cli
