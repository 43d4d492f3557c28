// The system's side of MapWholeFile (files.h): the file mapped read-only,
// one side for POSIX and one for Win32.
#pragma once

#include <cstddef>
#include <string>

#include "system/files.h"

namespace quibex_system {

// What MapFile returns for a file that is there but that it cannot map (a
// pipe, an empty file): the caller reads it instead.
inline constexpr int kNotMapped = -1;

// The file at `path` mapped whole into *file: 0, an errno value (as
// ReadWholeFile gives them), or kNotMapped.
int MapFile(const std::string& path, std::size_t max_bytes, FileBytes* file);

}  // namespace quibex_system
