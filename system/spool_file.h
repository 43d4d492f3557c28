// A temporary file that holds a piped input while it is read a first time,
// so that it can be read again without keeping it in memory.
#pragma once

#include <cstdio>

namespace quibex_system {

// Opens a new, empty temporary file for reading and writing, in the system's
// folder for temporary files; it is removed when closed (or when the program
// ends). Null with an errno value in *error when none can be made.
std::FILE* OpenSpoolFile(int* error);

}  // namespace quibex_system
