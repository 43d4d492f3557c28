// quibex-cli crack: finds the key of a coded text read from a file or
// standard input, and prints it on standard output.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "cli/cli_core.h"

namespace quibex_cli {

// The text gave no key it could vouch for (too few capitals, or no known
// language): nothing on standard output.
inline constexpr int kExitNoKey = 1;

// The value of --max-length (up to the longest key the recovery handles) or
// of --candidates (up to the most keys it lists): a whole number from 1 to
// `most`. False for anything else.
bool ParseWholeNumber(std::string_view text, std::size_t most, std::size_t* value);

// Reads everything from `source` in chunks of chunk_size bytes, and the word
// lists (cli/word_files.h) when the text is short enough for word keys, then
// prints the key and a newline on `out` (flushed), or says on `err` why there
// is none. With invocation.candidates, prints that many of the likeliest
// keys instead, one a line (the usage text tells their fields), and the
// start of the input is kept to show what each decodes. With
// invocation.verbose, also tells on `err` how it decided. With
// invocation.decode, prints the decoded text instead: a regular file is read
// again from where it started, anything else (a pipe) is copied to a
// temporary file on the first reading, so that memory stays constant.
int RunCrack(const Invocation& invocation, std::FILE* source, std::string_view input_name, std::FILE* out,
             std::FILE* err, std::size_t chunk_size);

}  // namespace quibex_cli
