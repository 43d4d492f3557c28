// System services other than windows: text case, files, sound, the shell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "system/files.h"

namespace vcl {

// Upper case of UTF-8 text by the rules of the system's edit control, which
// the key field applies as the user types (é -> É, ł -> Ł); no letter outside
// a-z becomes one of A-Z. The same in both toolkits.
std::string AnsiUpperCase(std::string_view text);

// True when a file (not a folder) of that name exists, relative to the working directory.
bool FileExists(std::string_view name);

// The folder of this program's executable, in UTF-8, where its data files lie
// beside it; empty when the system does not tell.
std::string ProgramFolder();

// Maps (or else reads) the file at that UTF-8 path whole into *file. False
// when it is missing, cannot be read or holds more than max_bytes.
bool MapWholeFile(const std::string& path, std::size_t max_bytes, quibex_system::FileBytes* file);

// The system's default beep for that sound type (0: the default sound).
void MessageBeep(unsigned type);

// Starts the system shell, explorer.exe from the Windows directory, on the
// argument, shown normally, without waiting; the result is ignored.
void StartExplorer(std::string_view argument);

}  // namespace vcl
