// System services other than windows: text case, files, sound, the shell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl {

// Upper case of UTF-8 text by the system's rules (é -> É, ł -> Ł); no letter
// outside A-Z becomes one of A-Z.
std::string AnsiUpperCase(std::string_view text);

// True when a file (not a folder) of that name exists, relative to the working directory.
bool FileExists(std::string_view name);

// Reads the file of that name in the program's own folder (never the working
// directory) whole into *text. False when it is missing, cannot be read or
// holds more than max_bytes.
bool ReadProgramFile(std::string_view name, std::size_t max_bytes, std::string* text);

// The system's default beep for that sound type (0: the default sound).
void MessageBeep(unsigned type);

// Starts the system shell, explorer.exe from the Windows directory, on the
// argument, shown normally, without waiting; the result is ignored.
void StartExplorer(std::string_view argument);

}  // namespace vcl
