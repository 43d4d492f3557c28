#include "cli/cli_core.h"

#include "cli/crack_command.h"
#include "cli/stream_io.h"

#include "analysis/key_recovery.h"
#include "cipher/key_refusal.h"
#include "codepage/utf8.h"
#include "system/console.h"
#include "system/files.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "resources/version.h"

namespace quibex_cli {

using quibex_system::Put;
using quibex_system::WriteText;

namespace {

constexpr std::string_view kProgram = "quibex-cli";

// Messages are UTF-8 inside, as are the arguments and file names they may
// quote; WriteText (system/console.h) turns them into what the stream takes.

constexpr std::string_view kUsage =
    "usage: quibex-cli encode --key KEY | --key-file KEYFILE [FILE]\n"
    "       quibex-cli decode --key KEY | --key-file KEYFILE [FILE]\n"
    "       quibex-cli crack [--max-length N] [--language L,...] [--words DIR]\n"
    "                        [--crib TEXT | --crib-file CRIBFILE] [--verbose]\n"
    "                        [--decode | --candidates K] [FILE]\n"
    "       quibex-cli --help | --version\n"
    "Encodes or decodes FILE (standard input when FILE is - or absent) with a\n"
    "Vigenere cipher over the capitals A-Z and writes the result to standard\n"
    "output. The key is upper-cased and may hold letters only; --key-file takes\n"
    "it from the first line of KEYFILE, so that it stays off the command line.\n"
    "crack finds the key of a coded text in French, English, German, Spanish or\n"
    "Italian (--language fr,en,de,es,it: only those) from the text alone and\n"
    "prints it; it tries keys of up to N letters (40 unless told, at most 100),\n"
    "and on short texts every word of the word lists found beside the program\n"
    "(or in DIR); with --verbose it tells on standard error how it decided. With\n"
    "--decode it prints the decoded text instead (and the key on standard error\n"
    "with --verbose). --crib gives a piece of the plain text, at a place not\n"
    "known (--crib-file: the first line of CRIBFILE): where it fits, it fixes the\n"
    "key letters under it; it cannot force a key that does not read.\n"
    "--candidates lists instead the K likeliest keys (1 to 10), best first, sure\n"
    "or not, one a line of tab-separated fields: the key, its language's code,\n"
    "sure or unsure (only the first can be sure: the key crack prints), its lead\n"
    "in nats over the next line (the last line's: over the best key not listed,\n"
    "or over random letters when none reads better), and the first 60 characters\n"
    "it decodes, line breaks and tabs shown as spaces; only keys that read better\n"
    "than random letters are listed. Its status is 0 when the first is sure.\n"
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

struct OptionValue {
    bool matched = false;  // the argument is the option
    bool given = false;    // and it has a value
    std::string_view text;
};

// Whether args[i] is the option `name`, as "NAME VALUE" (i then moves on to
// the value) or "NAME=VALUE", and its value.
OptionValue ValueOf(std::span<const std::string_view> args, std::size_t& i, std::string_view name) {
    const std::string_view arg = args[i];
    OptionValue value;
    if (arg == name) {
        value.matched = true;
        value.given = i + 1 < args.size();
        if (value.given) value.text = args[++i];
    } else if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value.matched = value.given = true;
        value.text = arg.substr(name.size() + 1);
    }
    return value;
}

// Adds the languages of a comma-separated list of codes to *languages; false
// for an empty or unknown code.
bool AddLanguages(std::string_view codes, unsigned* languages) {
    for (;;) {
        const std::size_t comma = codes.find(',');
        KeyLanguage language;
        if (!LanguageFromCode(codes.substr(0, comma), &language)) return false;
        *languages |= LanguageBit(language);
        if (comma == std::string_view::npos) return true;
        codes.remove_prefix(comma + 1);
    }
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
    std::optional<std::string> key_file;
    std::optional<std::string_view> max_length;
    std::optional<std::string_view> candidates;
    std::optional<std::string> crib;
    std::optional<std::string> crib_file;
    std::vector<std::string_view> positional;
    std::string_view crack_only;  // the first option given that only crack takes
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
        } else if (const OptionValue value = ValueOf(args, i, "--key"); value.matched) {
            if (key) return Fail("--key given more than once");
            if (!value.given) return Fail("--key needs a value");
            key = std::string(value.text);
        } else if (const OptionValue value = ValueOf(args, i, "--key-file"); value.matched) {
            if (key_file) return Fail("--key-file given more than once");
            if (!value.given || value.text.empty()) return Fail("--key-file needs a value");
            key_file = std::string(value.text);
        } else if (const OptionValue value = ValueOf(args, i, "--max-length"); value.matched) {
            if (max_length) return Fail("--max-length given more than once");
            if (!value.given) return Fail("--max-length needs a value");
            max_length = value.text;
            if (crack_only.empty()) crack_only = "--max-length";
        } else if (const OptionValue value = ValueOf(args, i, "--candidates"); value.matched) {
            if (candidates) return Fail("--candidates given more than once");
            if (!value.given) return Fail("--candidates needs a value");
            candidates = value.text;
            if (crack_only.empty()) crack_only = "--candidates";
        } else if (arg == "--verbose") {
            invocation.verbose = true;
            if (crack_only.empty()) crack_only = arg;
        } else if (const OptionValue value = ValueOf(args, i, "--language"); value.matched) {
            if (!value.given) return Fail("--language needs a value");
            if (!AddLanguages(value.text, &invocation.languages))
                return Fail("--language takes fr, en, de, es or it, separated by commas");
            if (crack_only.empty()) crack_only = "--language";
        } else if (const OptionValue value = ValueOf(args, i, "--words"); value.matched) {
            if (!invocation.words_dir.empty()) return Fail("--words given more than once");
            if (!value.given || value.text.empty()) return Fail("--words needs a value");
            invocation.words_dir = std::string(value.text);
            if (crack_only.empty()) crack_only = "--words";
        } else if (const OptionValue value = ValueOf(args, i, "--crib"); value.matched) {
            if (crib) return Fail("--crib given more than once");
            if (!value.given) return Fail("--crib needs a value");
            crib = std::string(value.text);
            if (crack_only.empty()) crack_only = "--crib";
        } else if (const OptionValue value = ValueOf(args, i, "--crib-file"); value.matched) {
            if (crib_file) return Fail("--crib-file given more than once");
            if (!value.given || value.text.empty()) return Fail("--crib-file needs a value");
            crib_file = std::string(value.text);
            if (crack_only.empty()) crack_only = "--crib-file";
        } else if (arg == "--decode") {
            invocation.decode = true;
            if (crack_only.empty()) crack_only = arg;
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
        if (key || key_file) return Fail("crack takes no --key or --key-file");
        if (max_length && !ParseWholeNumber(*max_length, KeyRecovery::kMaxKeyLength, &invocation.max_length))
            return Fail("--max-length must be a whole number from 1 to " + std::to_string(KeyRecovery::kMaxKeyLength));
        if (candidates && !ParseWholeNumber(*candidates, kMaxKeyCandidates, &invocation.candidates))
            return Fail("--candidates must be a whole number from 1 to " + std::to_string(kMaxKeyCandidates));
        if (candidates && invocation.decode) return Fail("--candidates and --decode exclude each other");
        if (crib && crib_file) return Fail("--crib and --crib-file exclude each other");
        if (crib) invocation.crib = std::move(*crib);
        if (crib_file) invocation.crib_file = std::move(*crib_file);
        return Succeed(std::move(invocation));
    }
    if (!crack_only.empty()) return Fail(std::string(crack_only) + " is for crack only");
    if (key && key_file) return Fail("--key and --key-file exclude each other");
    if (!key && !key_file) return Fail("missing --key or --key-file");
    if (key) invocation.key = std::move(*key);
    if (key_file) invocation.key_file = std::move(*key_file);
    return Succeed(std::move(invocation));
}

bool ReadKeyLine(const std::string& path, std::string* key, int* error) {
    *error = quibex_system::ReadFirstLine(path, kMaxKeyLineBytes, key);
    return *error == 0;
}

std::string_view UsageText() { return kUsage; }

TransformOutcome Transform(Action action, std::string_view key, const Reader& read, const Writer& write,
                           std::size_t chunk_size, Reading reading) {
    const auto step = action == Action::Decode ? DecoderTexteDepuis : CoderTexteDepuis;
    std::size_t cursor = 0;
    // Coded as soon as read: when reading ahead, on the reading thread, while
    // the chunk before is written.
    const ChunkOutcome outcome = ForEachChunk(
        read, write, chunk_size, reading, [&](char* data, std::size_t n) { cursor = step(data, n, key, cursor); });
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
    std::string typed_key = invocation.key;
    if (!invocation.key_file.empty() && !ReadKeyLine(invocation.key_file, &typed_key, &error)) {
        ReportError(err, invocation.key_file, error);
        return kExitIo;
    }
    // a..z become capitals, and no other letter ever becomes one of A-Z: any
    // other byte of the key, UTF-8 or not, is refused.
    const std::string key = UpperCaseUtf8(typed_key);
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
        source = quibex_system::OpenFile(invocation.file, "rb");
        if (source == nullptr) {
            ReportError(err, input_name, ErrnoOr(ENOENT));
            return kExitIo;
        }
    }

    if (invocation.action == Action::Crack) {
        const int status = RunCrack(invocation, source, input_name, out, err, chunk_size);
        if (!from_stdin) std::fclose(source);
        return status;
    }
    const TransformOutcome outcome = Transform(invocation.action, key, SystemReader(source), SystemWriter(out),
                                               chunk_size, ReadingFor(source, chunk_size, out));
    if (!from_stdin) std::fclose(source);
    return FinishTransform(outcome, input_name, out, err);
}

int FinishTransform(const TransformOutcome& outcome, std::string_view input_name, std::FILE* out, std::FILE* err) {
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
