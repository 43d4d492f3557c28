// quibex-cli: the command-line companion of the Quibex window. Encodes or
// decodes a file or standard input to standard output, byte for byte, or
// finds the key of a coded text (cli/crack_command.h).
//
// The pieces live here, apart from main(), so that tests can drive them in
// process: argument parsing, key upper-casing, the streaming transform over
// abstract read/write functions, and the whole command run over FILE streams.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quibex_cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitKeyRefused = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitIo = 3;

// Bytes read, transformed and written per step: memory use does not grow
// with the input.
inline constexpr std::size_t kChunkSize = 64 * 1024;

enum class Action { Encode, Decode, Crack, Help, Version };

// One command line, parsed. Its texts, file names included, are UTF-8 on
// Windows, where main takes the arguments in UTF-16; elsewhere the bytes given.
struct Invocation {
    Action action = Action::Help;
    std::string key;   // as typed, before upper-casing
    std::string key_file;  // when not empty, the key is this file's first line
    std::string file;  // empty or "-" means standard input
    std::size_t max_length = 0;  // crack: longest key tried, 0 for the default
    bool verbose = false;        // crack: tell how the key was found
    bool decode = false;         // crack: print the decoded text instead of the key
    std::size_t candidates = 0;  // crack: list this many of the likeliest keys instead, 0 for the key alone
    unsigned languages = 0;      // crack: bit i for KeyLanguage i, 0 for every language
    std::string words_dir;       // crack: the folder of the word lists, when not the usual ones
    std::string crib;            // crack: a piece of the plain text, as typed
    std::string crib_file;       // crack: when not empty, the crib is this file's first line
};

struct ParseOutcome {
    bool ok = false;
    Invocation invocation;
    std::string error;  // what is wrong with the command line when !ok
};

// Parses the arguments after the program name. Options may come anywhere;
// "--" ends them. --help / -h and --version win as soon as they are met.
ParseOutcome ParseArguments(std::span<const std::string_view> args);

// No key is this long: a key file whose first line runs over it is refused
// unread (EFBIG) rather than taken whole into memory.
inline constexpr std::size_t kMaxKeyLineBytes = std::size_t{1} << 20;

// The first line of the file at `path`, its line end (LF or CR LF) dropped,
// into *key. False with an errno value in *error when it cannot be read or
// runs over kMaxKeyLineBytes.
bool ReadKeyLine(const std::string& path, std::string* key, int* error);

// "quibex-cli: <what>: <reason>" on the error stream; error is an errno value.
void ReportError(std::FILE* err, std::string_view what, int error);

// The usage text, ending in a newline.
std::string_view UsageText();

// A read fills up to `capacity` bytes; bytes == 0 with error == 0 is the end
// of input, error != 0 an errno value. A write returns 0 or an errno value.
struct ReadResult {
    std::size_t bytes = 0;
    int error = 0;
};
using Reader = std::function<ReadResult(char* buffer, std::size_t capacity)>;
using Writer = std::function<int(const char* data, std::size_t n)>;

// How the input is read: on the calling thread between the uses of the chunks,
// or ahead of them on a second thread (see stream_io.h), so that reading and
// coding overlap with writing.
enum class Reading { InTurn, Ahead };

struct TransformOutcome {
    enum Kind { Done, ReadFailed, WriteFailed };
    Kind kind = Done;
    int error = 0;  // errno value when not Done
};

// Reads everything from `read`, encodes or decodes it with `key` (already
// accepted by CheckKey) and hands it to `write`, one chunk of at most
// chunk_size bytes at a time, the key cursor carried from chunk to chunk.
// Stops at the first failure; what was read before it has been written.
TransformOutcome Transform(Action action, std::string_view key, const Reader& read, const Writer& write,
                           std::size_t chunk_size = kChunkSize, Reading reading = Reading::InTurn);

// The exit status of a finished Transform: a failure is reported on `err`
// (reads under input_name), and `out` is flushed and checked.
int FinishTransform(const TransformOutcome& outcome, std::string_view input_name, std::FILE* out, std::FILE* err);

// Runs one command line (the arguments after the program name) against the
// given streams and returns the exit status. `out` is flushed and checked,
// but not closed. The caller puts `in` and `out` in binary mode.
int RunCli(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err,
           std::size_t chunk_size = kChunkSize);

}  // namespace quibex_cli
