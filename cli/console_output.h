// How quibex-cli writes its messages (usage, version, refusals, errors): a
// Windows console gets characters, anything else the bytes unchanged.
#pragma once

#include <cstdio>
#include <string_view>

namespace quibex_cli {

// Writes text, in the message encoding of cli_core.cpp, to the stream. On
// Windows, when the stream is a console, as UTF-16 through WriteConsoleW from
// code page 1252, so that every console code page shows the accents; to a
// file or a pipe, and on other systems, the bytes as they are. True if all of
// it was written.
bool WriteText(std::FILE* stream, std::string_view text);

}  // namespace quibex_cli
