// Reading and writing the command's streams with the system calls themselves
// (read and write, or the C runtime's _read and _write on Windows): one call a
// chunk instead of a copy through the stream's small buffer. The chunks go
// through ForEachChunk, which can read (and change) them ahead on a second
// thread.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>

#include "cli/cli_core.h"

namespace quibex_cli {

// Reads from the descriptor behind `file`: as many bytes as the system hands
// over in one call, again after an interrupted call (EINTR).
Reader SystemReader(std::FILE* file);

// Writes everything to the descriptor behind `file`, after flushing what the
// stream held so that bytes keep their order: again after a short write or an
// interrupted call, until all is written or a call fails (EPIPE for a closed
// pipe, when SIGPIPE is ignored).
Writer SystemWriter(std::FILE* file);

// Reading::Ahead for a regular file longer than one chunk: a read from it
// always ends soon, so a read still running when the output fails cannot hold
// the program up. Pipes, terminals and devices may wait for ever, and a short
// file gains nothing from a second thread: those are read in turn. When
// `output` is a pipe, the program reading it needs a processor too, so the
// file is read ahead only where there are more than two.
Reading ReadingFor(std::FILE* file, std::size_t chunk_size, std::FILE* output = nullptr);

// Takes one chunk, changing it in place if it likes; returns 0 or an errno value.
using ChunkUser = std::function<int(char* data, std::size_t n)>;

// Changes one chunk in place as soon as it is read.
using ChunkChanger = std::function<void(char* data, std::size_t n)>;

struct ChunkOutcome {
    enum Kind { Done, ReadFailed, UseFailed };
    Kind kind = Done;
    int error = 0;  // errno value when not Done
};

// Reads everything from `read`, chunk_size bytes at most a call, passes each
// chunk through `change` (when given) and hands it to `use` in order on the
// calling thread, until the end of input, a read error (after the bytes that
// came with it are used) or the first failure of `use`, which ends the reads.
// With Reading::Ahead the reads, and `change`, run on a second thread, up to
// eight chunks ahead, in eight buffers; once they are all full, the reads wait
// until `use` has taken all but one, so that the threads wake each other seldom.
// A read still running when `use` fails is waited for.
ChunkOutcome ForEachChunk(const Reader& read, const ChunkUser& use, std::size_t chunk_size, Reading reading,
                          const ChunkChanger& change = nullptr);

// Where the descriptor behind `file` stands, when it is a regular file that
// can be read again from there; -1 for a pipe, a terminal or a device.
long long RereadableOffset(std::FILE* file);

// Moves the descriptor behind `file` to `offset`; 0 or an errno value.
int SeekTo(std::FILE* file, long long offset);

}  // namespace quibex_cli
