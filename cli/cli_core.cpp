#include "cli/cli_core.h"

#include "cli/console_output.h"
#include "cli/crack_command.h"
#include "cli/stream_io.h"

#include "codepage/cp1252.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "resources/version.h"

namespace quibex_cli {

namespace {

constexpr std::string_view kProgram = "quibex-cli";

// Message encoding: the key messages are French and hold an "e acute". On
// Windows they are written as code page 1252 bytes, the code page of the
// text the program works on and of the window itself (a console gets them as
// characters, see console_output.h); on other systems as UTF-8, the
// terminal's usual encoding. The source keeps both as escapes so
// that it stays plain ASCII for every compiler.
#ifdef _WIN32
constexpr std::string_view kEmptyKeyMessage = "Merci de bien vouloir saisir le code de (d\xE9)quibex";
#else
constexpr std::string_view kEmptyKeyMessage = "Merci de bien vouloir saisir le code de (d\xC3\xA9)quibex";
#endif
constexpr std::string_view kWrongByteMessage = "Le code ne doit contenir que des lettres";

constexpr std::string_view kUsage =
    "usage: quibex-cli encode --key KEY [FILE]\n"
    "       quibex-cli decode --key KEY [FILE]\n"
    "       quibex-cli crack [--max-length N] [--verbose] [FILE]\n"
    "       quibex-cli --help | --version\n"
    "Encodes or decodes FILE (standard input when FILE is - or absent) with a\n"
    "Vigenere cipher over the capitals A-Z and writes the result to standard\n"
    "output. The key is upper-cased and may hold letters only.\n"
    "crack finds the key of a coded French or English text from the text alone\n"
    "and prints it; it tries keys of up to N letters (40 unless told, at most 100)\n"
    "and with --verbose tells on standard error how it decided.\n"
    "Exit status: 0 done, 1 key refused or no key found, 2 bad command line,\n"
    "3 read or write error.\n";

ParseOutcome Fail(std::string error) {
    ParseOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

ParseOutcome Succeed(Invocation invocation) {
    ParseOutcome outcome;
    outcome.ok = true;
    outcome.invocation = std::move(invocation);
    return outcome;
}

void Put(std::FILE* f, std::string_view text) { WriteText(f, text); }

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

// Writes text to out and flushes it; false (with errno kept in *error) on failure.
bool WriteAndFlush(std::FILE* out, std::string_view text, int* error) {
    errno = 0;
    if (!WriteText(out, text) || std::fflush(out) != 0) {
        *error = ErrnoOr(EIO);
        return false;
    }
    return true;
}

}  // namespace

void ReportError(std::FILE* err, std::string_view what, int error) {
    std::string line(kProgram);
    line += ": ";
    line += what;
    line += ": ";
    line += std::strerror(error != 0 ? error : EIO);
    line += '\n';
    Put(err, line);
}

ParseOutcome ParseArguments(std::span<const std::string_view> args) {
    Invocation invocation;
    std::optional<std::string> key;
    std::optional<std::string_view> max_length;
    std::vector<std::string_view> positional;
    bool options_ended = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool is_option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (!is_option) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
        } else if (arg == "--help" || arg == "-h") {
            invocation.action = Action::Help;
            return Succeed(std::move(invocation));
        } else if (arg == "--version") {
            invocation.action = Action::Version;
            return Succeed(std::move(invocation));
        } else if (arg == "--key" || arg.starts_with("--key=")) {
            if (key) return Fail("--key given more than once");
            if (arg == "--key") {
                if (i + 1 == args.size()) return Fail("--key needs a value");
                key = std::string(args[++i]);
            } else {
                key = std::string(arg.substr(6));
            }
        } else if (arg == "--max-length" || arg.starts_with("--max-length=")) {
            if (max_length) return Fail("--max-length given more than once");
            if (arg == "--max-length") {
                if (i + 1 == args.size()) return Fail("--max-length needs a value");
                max_length = args[++i];
            } else {
                max_length = arg.substr(13);
            }
        } else if (arg == "--verbose") {
            invocation.verbose = true;
        } else {
            return Fail("unknown option '" + std::string(arg) + "'");
        }
    }

    if (positional.empty()) return Fail("missing command (encode, decode or crack)");
    if (positional[0] == "encode") {
        invocation.action = Action::Encode;
    } else if (positional[0] == "decode") {
        invocation.action = Action::Decode;
    } else if (positional[0] == "crack") {
        invocation.action = Action::Crack;
    } else {
        return Fail("unknown command '" + std::string(positional[0]) + "'");
    }
    if (positional.size() > 2) return Fail("unexpected argument '" + std::string(positional[2]) + "'");
    if (positional.size() == 2) invocation.file = std::string(positional[1]);
    if (invocation.action == Action::Crack) {
        if (key) return Fail("crack takes no --key");
        if (max_length && !ParseMaxLength(*max_length, &invocation.max_length))
            return Fail("--max-length must be a whole number from 1 to 100");
        return Succeed(std::move(invocation));
    }
    if (max_length || invocation.verbose) return Fail("--max-length and --verbose are for crack only");
    if (!key) return Fail("missing --key");
    invocation.key = std::move(*key);
    return Succeed(std::move(invocation));
}

std::string_view KeyRefusalMessage(KeyVerdict::Kind kind) {
    switch (kind) {
        case KeyVerdict::Empty: return kEmptyKeyMessage;
        case KeyVerdict::WrongByte: return kWrongByteMessage;
        case KeyVerdict::Accepted: break;
    }
    return {};
}

std::string_view UsageText() { return kUsage; }

TransformOutcome Transform(Action action, std::string_view key, const Reader& read, const Writer& write,
                           std::size_t chunk_size, Reading reading) {
    const auto step = action == Action::Decode ? DecoderTexteDepuis : CoderTexteDepuis;
    std::size_t cursor = 0;
    const ChunkOutcome outcome = ForEachChunk(
        read,
        [&](char* data, std::size_t n) {
            cursor = step(data, n, key, cursor);
            return write(data, n);
        },
        chunk_size, reading);
    switch (outcome.kind) {
        case ChunkOutcome::ReadFailed: return {TransformOutcome::ReadFailed, outcome.error};
        case ChunkOutcome::UseFailed: return {TransformOutcome::WriteFailed, outcome.error};
        case ChunkOutcome::Done: break;
    }
    return {TransformOutcome::Done, 0};
}

int RunCli(std::span<const std::string_view> args, std::FILE* in, std::FILE* out, std::FILE* err,
           std::size_t chunk_size) {
    const ParseOutcome parsed = ParseArguments(args);
    if (!parsed.ok) {
        Put(err, std::string(kProgram) + ": " + parsed.error + "\n");
        Put(err, kUsage);
        return kExitUsage;
    }
    const Invocation& invocation = parsed.invocation;

    int error = 0;
    if (invocation.action == Action::Help || invocation.action == Action::Version) {
        const std::string text = invocation.action == Action::Help
                                     ? std::string(kUsage)
                                     : std::string(kProgram) + " " + QUIBEX_VERSION_TEXT + "\n";
        if (!WriteAndFlush(out, text, &error)) {
            ReportError(err, "standard output", error);
            return kExitIo;
        }
        return kExitOk;
    }

    // The key is checked before the input is opened: a refused key never
    // produces output, whatever the file.
    const std::string key = UpperCase1252(invocation.key);
    const KeyVerdict verdict = CheckKey(key);
    if (invocation.action != Action::Crack && verdict.kind != KeyVerdict::Accepted) {
        Put(err, KeyRefusalMessage(verdict.kind));
        Put(err, "\n");
        return kExitKeyRefused;
    }

    const bool from_stdin = invocation.file.empty() || invocation.file == "-";
    const std::string input_name = from_stdin ? std::string("standard input") : invocation.file;
    std::FILE* source = in;
    if (!from_stdin) {
        errno = 0;
        source = std::fopen(invocation.file.c_str(), "rb");
        if (source == nullptr) {
            ReportError(err, input_name, ErrnoOr(ENOENT));
            return kExitIo;
        }
    }

    const Reader reader = SystemReader(source);
    const Writer writer = SystemWriter(out);
    const Reading reading = ReadingFor(source, chunk_size);

    if (invocation.action == Action::Crack) {
        const int status = RunCrack(invocation, reader, input_name, out, err, chunk_size, reading);
        if (!from_stdin) std::fclose(source);
        return status;
    }
    const TransformOutcome outcome = Transform(invocation.action, key, reader, writer, chunk_size, reading);
    if (!from_stdin) std::fclose(source);

    switch (outcome.kind) {
        case TransformOutcome::ReadFailed:
            ReportError(err, input_name, outcome.error);
            return kExitIo;
        case TransformOutcome::WriteFailed:
            ReportError(err, "standard output", outcome.error);
            return kExitIo;
        case TransformOutcome::Done:
            break;
    }
    // Buffered output can still fail here (a full disk, a closed pipe).
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {
        ReportError(err, "standard output", ErrnoOr(EIO));
        return kExitIo;
    }
    return kExitOk;
}

}  // namespace quibex_cli
