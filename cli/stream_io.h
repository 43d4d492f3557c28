// Reading and writing the command's streams with the system calls themselves
// (read and write, or the C runtime's _read and _write on Windows): one call a
// chunk instead of a copy through the stream's small buffer.
#pragma once

#include <cstdio>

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

// Where the descriptor behind `file` stands, when it is a regular file that
// can be read again from there; -1 for a pipe, a terminal or a device.
long long RereadableOffset(std::FILE* file);

// Moves the descriptor behind `file` to `offset`; 0 or an errno value.
int SeekTo(std::FILE* file, long long offset);

}  // namespace quibex_cli
