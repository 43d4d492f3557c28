#include "cli/stream_io.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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
// The size of the regular file behind fd, or -1 for a pipe, a terminal or a device.
long long RegularFileSize(int fd) {
    struct _stat64 status;
    return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG ? status.st_size : -1;
}
long long Seek(int fd, long long offset, int whence) { return _lseeki64(fd, offset, whence); }
bool IsPipe(int fd) {
    struct _stat64 status;
    return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFIFO;
}
#else
long SystemRead(int fd, char* buffer, std::size_t capacity) { return static_cast<long>(read(fd, buffer, capacity)); }
long SystemWrite(int fd, const char* data, std::size_t n) { return static_cast<long>(write(fd, data, n)); }
int Descriptor(std::FILE* file) { return fileno(file); }
long long RegularFileSize(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? static_cast<long long>(status.st_size) : -1;
}
long long Seek(int fd, long long offset, int whence) { return static_cast<long long>(lseek(fd, offset, whence)); }
bool IsPipe(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}
#endif

bool IsLast(const ReadResult& got) { return got.error != 0 || got.bytes == 0; }

ChunkOutcome InTurn(const Reader& read, const ChunkChanger& change, const ChunkUser& use, std::vector<char>& buffer) {
    for (;;) {
        const ReadResult got = read(buffer.data(), buffer.size());
        if (got.bytes > 0 && change) change(buffer.data(), got.bytes);
        if (got.bytes > 0)
            if (const int error = use(buffer.data(), got.bytes); error != 0) return {ChunkOutcome::UseFailed, error};
        if (got.error != 0) return {ChunkOutcome::ReadFailed, got.error};
        if (got.bytes == 0) return {ChunkOutcome::Done, 0};
    }
}

// The chunks in flight between the reading thread and the using one: eight
// buffers taken in turn. The reader fills buffer `read % 8` once the user has
// handed it back, the user takes buffer `used % 8` once the reader has filled
// it; each chunk's result travels with it, so an error comes after the bytes
// read before it. A reader that finds every buffer full sleeps until all but
// one are handed back, and is woken only then: waking a thread costs more than
// reading a chunk, so it is done once for several.
class ChunkRing {
public:
    static constexpr std::size_t kBuffers = 8;
    static constexpr std::size_t kRefillAt = 1;  // chunks left to use when the reader is woken

    explicit ChunkRing(std::size_t chunk_size) {
        for (Slot& slot : slots_) slot.data.resize(chunk_size);
    }

    // The reading thread: fills buffers until the last chunk or a stop.
    void ReadAll(const Reader& read, const ChunkChanger& change) {
        for (std::size_t n = 0;; ++n) {
            {
                std::unique_lock lock(mutex_);
                if (n - used_ == kBuffers) changed_.wait(lock, [&] { return stop_ || n - used_ <= kRefillAt; });
                if (stop_) return;
            }
            Slot& slot = slots_[n % kBuffers];
            slot.got = read(slot.data.data(), slot.data.size());
            if (slot.got.bytes > 0 && change) change(slot.data.data(), slot.got.bytes);
            {
                const std::lock_guard lock(mutex_);
                read_ = n + 1;
            }
            changed_.notify_all();
            if (IsLast(slot.got)) return;
        }
    }

    // The using thread: each chunk in order, until the last one or a failure of use.
    ChunkOutcome UseAll(const ChunkUser& use) {
        for (std::size_t n = 0;; ++n) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return read_ > n; });
            }
            Slot& slot = slots_[n % kBuffers];
            if (slot.got.bytes > 0)
                if (const int error = use(slot.data.data(), slot.got.bytes); error != 0)
                    return {ChunkOutcome::UseFailed, error};
            if (slot.got.error != 0) return {ChunkOutcome::ReadFailed, slot.got.error};
            if (slot.got.bytes == 0) return {ChunkOutcome::Done, 0};
            bool refill;
            {
                const std::lock_guard lock(mutex_);
                used_ = n + 1;
                refill = read_ - used_ == kRefillAt;
            }
            if (refill) changed_.notify_all();
        }
    }

    // No read starts after this; the one running, if any, ends on its own.
    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
    }

    std::vector<char>& First() { return slots_[0].data; }

private:
    struct Slot {
        std::vector<char> data;
        ReadResult got;
    };
    Slot slots_[kBuffers];
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t read_ = 0;  // chunks the reader has filled
    std::size_t used_ = 0;  // chunks the user has handed back
    bool stop_ = false;
};

}  // namespace

Reading ReadingFor(std::FILE* file, std::size_t chunk_size, std::FILE* output) {
    if (RegularFileSize(Descriptor(file)) <= static_cast<long long>(chunk_size)) return Reading::InTurn;
    if (output != nullptr && IsPipe(Descriptor(output)) && std::thread::hardware_concurrency() <= 2)
        return Reading::InTurn;
    return Reading::Ahead;
}

ChunkOutcome ForEachChunk(const Reader& read, const ChunkUser& use, std::size_t chunk_size, Reading reading,
                          const ChunkChanger& change) {
    if (chunk_size == 0) chunk_size = kChunkSize;
    if (reading == Reading::InTurn) {
        std::vector<char> buffer(chunk_size);
        return InTurn(read, change, use, buffer);
    }
    ChunkRing ring(chunk_size);
    std::thread reader;
    try {
        reader = std::thread([&] { ring.ReadAll(read, change); });
    } catch (const std::system_error&) {
        return InTurn(read, change, use, ring.First());  // no second thread to be had: read in turn
    }
    const ChunkOutcome outcome = ring.UseAll(use);
    ring.Stop();
    reader.join();
    return outcome;
}

long long RereadableOffset(std::FILE* file) {
    const int fd = Descriptor(file);
    return RegularFileSize(fd) >= 0 ? Seek(fd, 0, SEEK_CUR) : -1;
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
