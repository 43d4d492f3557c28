// How a program's messages reach a stream (quibex-cli's usage, version,
// refusals and errors): a Windows console gets characters, anything else bytes.
#pragma once

#include <cstdio>
#include <string_view>

namespace quibex_system {

// Writes a message, UTF-8 text, to the stream; true if all of it was written.
// On Windows, a console gets it as UTF-16 through WriteConsoleW, so that every
// character shows whatever the console's code page; a file or a pipe gets
// code page 1252 bytes, the code page of the text the program works on, with
// "?" for a character it cannot hold (the message may lose it, never the
// data, which never goes through here). On other systems the UTF-8 bytes as
// they are.
bool WriteText(std::FILE* stream, std::string_view text);

// WriteText for a message that has nowhere else to go when it cannot be written.
inline void Put(std::FILE* stream, std::string_view text) { WriteText(stream, text); }

}  // namespace quibex_system
