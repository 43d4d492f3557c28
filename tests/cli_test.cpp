// Tests of quibex-cli: the in-process core (parsing, key handling, streaming,
// I/O errors) everywhere, and the built program as a child process on POSIX.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cipher/cipher.h"
#include "cli/cli_core.h"
#include "analysis/models/word_lists.h"
#include "system/program_folder.h"
#include "cli/stream_io.h"
#include "codepage/cp1252.h"
#include "codepage/utf8.h"
#include "resources/version.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using quibex_cli::Action;
namespace fs = std::filesystem;

// The messages are UTF-8 inside; on Windows a file gets them as code page 1252 bytes.
#ifdef _WIN32
const std::string kEmptyKeyLine = "Merci de bien vouloir saisir le code de (d\xE9)quibex\n";
#else
const std::string kEmptyKeyLine = "Merci de bien vouloir saisir le code de (d\xC3\xA9)quibex\n";
#endif
const std::string kWrongByteLine = "Le code ne doit contenir que des lettres\n";

std::string Usage() { return std::string(quibex_cli::UsageText()); }

std::string UsageError(std::string_view problem) { return "quibex-cli: " + std::string(problem) + "\n" + Usage(); }

// Every byte value, `rounds` times, each round shifted so that the capitals
// meet the key at different cursors.
std::string EveryByte(int rounds) {
    std::string s;
    for (int r = 0; r < rounds; ++r)
        for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>((b + r * 7) & 0xFF));
    return s;
}

std::string Encoded(std::string text, std::string_view key) {
    CoderTexte(text.data(), text.size(), key);
    return text;
}

std::string Decoded(std::string text, std::string_view key) {
    DecoderTexte(text.data(), text.size(), key);
    return text;
}

// Upper-cased French prose that the key recovery's statistics were not built from.
std::string Prose() {
    std::ifstream f(std::string(QUIBEX_CRACK_TEXTS) + "/debian-faq-fr.txt", std::ios::binary);
    const std::string text = UpperCase1252(std::string(std::istreambuf_iterator<char>(f), {}));
    EXPECT_GT(text.size(), 5000u) << "cannot read the prose under " << QUIBEX_CRACK_TEXTS;
    return text;
}

std::string CodedProse(std::string_view key) { return Encoded(Prose(), key); }

// More capitals than the key recovery keeps: the prose repeated, then coded.
std::string LongCodedProse(std::string_view key) {
    const std::string once = Prose();
    std::string text;
    while (text.size() < 400 * 1024) text += once;
    return Encoded(text, key);
}

void WriteWhole(const fs::path& path, std::string_view data) {
    std::ofstream f(path, std::ios::binary);
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A fresh directory for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() /
                ("quibex-cli-test-" + std::to_string(stamp) + "-" + std::to_string(++counter));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path operator/(std::string_view name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// RunCli over real FILE streams, with stdin fed from `input`.
struct RunOutput {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Drain(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    return s;
}

// Standard input is a file holding `input`, read from byte `start` on.
RunOutput RunInProcess(const std::vector<std::string>& args, std::string_view input = {},
                    std::size_t chunk = quibex_cli::kChunkSize, std::FILE* out_override = nullptr,
                    long start = 0) {
    TempDir dir;
    std::FILE* in = std::fopen((dir / "in").string().c_str(), "w+b");
    std::FILE* out = out_override ? out_override : std::fopen((dir / "out").string().c_str(), "w+b");
    std::FILE* err = std::fopen((dir / "err").string().c_str(), "w+b");
    if (!in || !out || !err) {
        ADD_FAILURE() << "cannot open scratch files in " << dir.path();
        return {};
    }
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    // The command reads the descriptor, not the stream's buffer: move the descriptor.
#ifdef _WIN32
    _lseek(_fileno(in), start, SEEK_SET);
#else
    lseek(fileno(in), start, SEEK_SET);
#endif

    const std::vector<std::string_view> views(args.begin(), args.end());
    RunOutput run;
    run.status = quibex_cli::RunCli(views, in, out, err, chunk);
    if (!out_override) {
        run.out = Drain(out);
        std::fclose(out);
    }
    run.err = Drain(err);
    std::fclose(in);
    std::fclose(err);
    return run;
}

// ---------------------------------------------------------------- parsing

// The arguments as "[a][b]", for the trace of a table case.
std::string Bracketed(const std::vector<std::string_view>& args) {
    std::string shown;
    for (auto a : args) {
        shown += '[';
        shown += a;
        shown += ']';
    }
    return shown;
}

struct ParseCase {
    std::vector<std::string_view> args;
    bool ok;
    Action action;
    std::string key;
    std::string file;
    std::string error;
};

TEST(CliParse, ArgumentTable) {
    const ParseCase cases[] = {
        {{"encode", "--key", "LEMON"}, true, Action::Encode, "LEMON", "", ""},
        {{"decode", "--key=lemon", "in.txt"}, true, Action::Decode, "lemon", "in.txt", ""},
        {{"--key", "K", "encode", "-"}, true, Action::Encode, "K", "-", ""},
        {{"encode", "in.txt", "--key", "K"}, true, Action::Encode, "K", "in.txt", ""},
        {{"encode", "--key", "K", "--", "--odd"}, true, Action::Encode, "K", "--odd", ""},
        {{"encode", "--key", "--odd"}, true, Action::Encode, "--odd", "", ""},  // a value is taken as typed
        {{"encode", "--key="}, true, Action::Encode, "", "", ""},              // refused later, not here
        {{"encode", "--key=a=b"}, true, Action::Encode, "a=b", "", ""},
        {{"--help"}, true, Action::Help, "", "", ""},
        {{"-h"}, true, Action::Help, "", "", ""},
        {{"encode", "--key", "K", "--help"}, true, Action::Help, "", "", ""},
        {{"--version", "stray"}, true, Action::Version, "", "", ""},
        {{}, false, Action::Help, "", "", "missing command (encode, decode or crack)"},
        {{"--key", "K"}, false, Action::Help, "", "", "missing command (encode, decode or crack)"},
        {{"encrypt", "--key", "K"}, false, Action::Help, "", "", "unknown command 'encrypt'"},
        {{"-", "--key", "K"}, false, Action::Help, "", "", "unknown command '-'"},
        {{"encode", "--kee", "K"}, false, Action::Help, "", "", "unknown option '--kee'"},
        {{"encode", "-k", "K"}, false, Action::Help, "", "", "unknown option '-k'"},
        {{"encode", "--bogus", "--help"}, false, Action::Help, "", "", "unknown option '--bogus'"},
        {{"encode"}, false, Action::Help, "", "", "missing --key or --key-file"},
        {{"encode", "in.txt"}, false, Action::Help, "", "", "missing --key or --key-file"},
        {{"encode", "--key"}, false, Action::Help, "", "", "--key needs a value"},
        {{"encode", "--key", "A", "--key=B"}, false, Action::Help, "", "", "--key given more than once"},
        {{"encode", "--key", "K", "a", "b"}, false, Action::Help, "", "", "unexpected argument 'b'"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(Bracketed(c.args));
        const auto got = quibex_cli::ParseArguments(c.args);
        ASSERT_EQ(got.ok, c.ok) << got.error;
        if (c.ok) {
            EXPECT_EQ(got.invocation.action, c.action);
            EXPECT_EQ(got.invocation.key, c.key);
            EXPECT_EQ(got.invocation.file, c.file);
        } else {
            EXPECT_EQ(got.error, c.error);
        }
    }
}

TEST(CliParse, CrackOptionTable) {
    const struct {
        std::vector<std::string_view> args;
        bool ok;
        std::size_t max_length;
        bool verbose;
        std::string file;
        std::string error;
    } cases[] = {
        {{"crack"}, true, 0, false, "", ""},
        {{"crack", "coded.txt", "--verbose"}, true, 0, true, "coded.txt", ""},
        {{"crack", "--max-length", "12"}, true, 12, false, "", ""},
        {{"--max-length=1", "crack", "-"}, true, 1, false, "-", ""},
        {{"crack", "--max-length", "100"}, true, 100, false, "", ""},
        {{"crack", "--max-length", "101"}, false, 0, false, "", "--max-length must be a whole number from 1 to 100"},
        {{"crack", "--max-length=0"}, false, 0, false, "", "--max-length must be a whole number from 1 to 100"},
        {{"crack", "--max-length", "-3"}, false, 0, false, "", "--max-length must be a whole number from 1 to 100"},
        {{"crack", "--max-length", "7x"}, false, 0, false, "", "--max-length must be a whole number from 1 to 100"},
        {{"crack", "--max-length="}, false, 0, false, "", "--max-length must be a whole number from 1 to 100"},
        {{"crack", "--max-length"}, false, 0, false, "", "--max-length needs a value"},
        {{"crack", "--max-length=3", "--max-length=4"}, false, 0, false, "", "--max-length given more than once"},
        {{"crack", "--key", "K"}, false, 0, false, "", "crack takes no --key or --key-file"},
        {{"crack", "--key-file", "k.txt"}, false, 0, false, "", "crack takes no --key or --key-file"},
        {{"crack", "a", "b"}, false, 0, false, "", "unexpected argument 'b'"},
        {{"decode", "--key", "K", "--max-length", "3"}, false, 0, false, "", "--max-length is for crack only"},
        {{"encode", "--key", "K", "--decode", "--verbose"}, false, 0, false, "", "--decode is for crack only"},
        {{"crack", "--words"}, false, 0, false, "", "--words needs a value"},
        {{"crack", "--words="}, false, 0, false, "", "--words needs a value"},
        {{"crack", "--words", "a", "--words=b"}, false, 0, false, "", "--words given more than once"},
        {{"encode", "--key", "K", "--words", "lists"}, false, 0, false, "", "--words is for crack only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Bracketed(c.args));
        const auto got = quibex_cli::ParseArguments(c.args);
        ASSERT_EQ(got.ok, c.ok) << got.error;
        if (c.ok) {
            EXPECT_EQ(got.invocation.action, Action::Crack);
            EXPECT_EQ(got.invocation.max_length, c.max_length);
            EXPECT_EQ(got.invocation.verbose, c.verbose);
            EXPECT_EQ(got.invocation.file, c.file);
        } else {
            EXPECT_EQ(got.error, c.error);
        }
    }
}

TEST(CliParse, CribOptionTable) {
    const struct {
        std::vector<std::string_view> args;
        bool ok;
        std::string crib;
        std::string crib_file;
        std::string error;
    } cases[] = {
        {{"crack", "--crib", "rendez-vous"}, true, "rendez-vous", "", ""},
        {{"crack", "--crib=A MIDI"}, true, "A MIDI", "", ""},
        {{"crack", "--crib", ""}, true, "", "", ""},
        {{"crack", "--crib-file", "c.txt"}, true, "", "c.txt", ""},
        {{"crack", "--crib-file=c.txt", "coded.txt"}, true, "", "c.txt", ""},
        {{"crack", "--crib"}, false, "", "", "--crib needs a value"},
        {{"crack", "--crib-file"}, false, "", "", "--crib-file needs a value"},
        {{"crack", "--crib-file="}, false, "", "", "--crib-file needs a value"},
        {{"crack", "--crib", "A", "--crib=B"}, false, "", "", "--crib given more than once"},
        {{"crack", "--crib-file", "a", "--crib-file", "b"}, false, "", "", "--crib-file given more than once"},
        {{"crack", "--crib", "A", "--crib-file", "b"}, false, "", "", "--crib and --crib-file exclude each other"},
        {{"decode", "--key", "K", "--crib", "A"}, false, "", "", "--crib is for crack only"},
        {{"encode", "--key", "K", "--crib-file", "c.txt"}, false, "", "", "--crib-file is for crack only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Bracketed(c.args));
        const auto got = quibex_cli::ParseArguments(c.args);
        ASSERT_EQ(got.ok, c.ok) << got.error;
        if (c.ok) {
            EXPECT_EQ(got.invocation.crib, c.crib);
            EXPECT_EQ(got.invocation.crib_file, c.crib_file);
        } else {
            EXPECT_EQ(got.error, c.error);
        }
    }
}

TEST(CliParse, CandidatesOptionTable) {
    const std::string range = "--candidates must be a whole number from 1 to 10";
    const struct {
        std::vector<std::string_view> args;
        bool ok;
        std::size_t candidates;
        std::string error;
    } cases[] = {
        {{"crack"}, true, 0, ""},
        {{"crack", "--candidates", "3"}, true, 3, ""},
        {{"crack", "--candidates=1", "coded.txt"}, true, 1, ""},
        {{"--candidates", "10", "crack", "--crib", "MIDI"}, true, 10, ""},
        {{"crack", "--candidates", "0"}, false, 0, range},
        {{"crack", "--candidates", "11"}, false, 0, range},
        {{"crack", "--candidates", "-1"}, false, 0, range},
        {{"crack", "--candidates", "3x"}, false, 0, range},
        {{"crack", "--candidates", "trois"}, false, 0, range},
        {{"crack", "--candidates="}, false, 0, range},
        {{"crack", "--candidates"}, false, 0, "--candidates needs a value"},
        {{"crack", "--candidates=2", "--candidates=3"}, false, 0, "--candidates given more than once"},
        {{"crack", "--candidates", "3", "--decode"}, false, 0, "--candidates and --decode exclude each other"},
        {{"decode", "--key", "K", "--candidates", "3"}, false, 0, "--candidates is for crack only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Bracketed(c.args));
        const auto got = quibex_cli::ParseArguments(c.args);
        ASSERT_EQ(got.ok, c.ok) << got.error;
        if (c.ok) {
            EXPECT_EQ(got.invocation.candidates, c.candidates);
        } else {
            EXPECT_EQ(got.error, c.error);
        }
    }
}

TEST(CliParse, KeyFileOptionTable) {
    const struct {
        std::vector<std::string_view> args;
        bool ok;
        std::string key_file;
        std::string error;
    } cases[] = {
        {{"encode", "--key-file", "k.txt"}, true, "k.txt", ""},
        {{"decode", "--key-file=dir/k.txt", "in.txt"}, true, "dir/k.txt", ""},
        {{"encode", "--key-file", "-"}, true, "-", ""},  // a file named "-", not standard input
        {{"encode", "--key-file"}, false, "", "--key-file needs a value"},
        {{"encode", "--key-file="}, false, "", "--key-file needs a value"},
        {{"encode", "--key-file=a", "--key-file=b"}, false, "", "--key-file given more than once"},
        {{"encode", "--key-file=a", "--key", "K"}, false, "", "--key and --key-file exclude each other"},
        {{"encode", "--key=", "--key-file=a"}, false, "", "--key and --key-file exclude each other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Bracketed(c.args));
        const auto got = quibex_cli::ParseArguments(c.args);
        ASSERT_EQ(got.ok, c.ok) << got.error;
        if (c.ok) {
            EXPECT_EQ(got.invocation.key_file, c.key_file);
            EXPECT_EQ(got.invocation.key, "");
        } else {
            EXPECT_EQ(got.error, c.error);
        }
    }
}

TEST(CliParse, LanguageOptionTable) {
    const unsigned fr = 1u << 0, en = 1u << 1, de = 1u << 2, es = 1u << 3, it = 1u << 4;
    const std::string wrong = "--language takes fr, en, de, es or it, separated by commas";
    const struct {
        std::vector<std::string_view> args;
        bool ok;
        unsigned languages;
        std::string error;
    } cases[] = {
        {{"crack"}, true, 0, ""},
        {{"crack", "--language", "de"}, true, de, ""},
        {{"crack", "--language=fr,en"}, true, fr | en, ""},
        {{"crack", "--language", "es", "--language", "it,es"}, true, es | it, ""},
        {{"crack", "--language", "nl"}, false, 0, wrong},
        {{"crack", "--language", "FR"}, false, 0, wrong},
        {{"crack", "--language=fr,"}, false, 0, wrong},
        {{"crack", "--language="}, false, 0, wrong},
        {{"crack", "--language", "fr,,en"}, false, 0, wrong},
        {{"crack", "--language"}, false, 0, "--language needs a value"},
        {{"decode", "--key", "K", "--language", "fr"}, false, 0, "--language is for crack only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Bracketed(c.args));
        const auto got = quibex_cli::ParseArguments(c.args);
        ASSERT_EQ(got.ok, c.ok) << got.error;
        if (c.ok)
            EXPECT_EQ(got.invocation.languages, c.languages);
        else
            EXPECT_EQ(got.error, c.error);
    }
}

// ---------------------------------------------------------------- key

TEST(CliKey, UpperCasesLikeCodePage1252) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"lemon", "LEMON"},
        {"MiXeD", "MIXED"},
        {"az", "AZ"},
        {"`{@[", "`{@["},  // the neighbours of a..z and A..Z stay
        {"\xE0\xE9\xFE", "\xC0\xC9\xDE"},
        {"\xF7", "\xF7"},  // division sign has no capital
        {"\xDF", "\xDF"},  // sharp s neither
        {"\x9A\x9C\x9E", "\x8A\x8C\x8E"},
        {"\x9B\x9D\x9F", "\x9B\x9D\x9F"},
        {"\xFF", "\x9F"},
        {"\xC0\x8A", "\xC0\x8A"},  // capitals already
        {std::string("a\0b", 3), std::string("A\0B", 3)},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(UpperCase1252(c.in), c.out);
    }
}

// ---------------------------------------------------------------- whole command, in process

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string err;
};

TEST(CliRun, CommandTable) {
    const std::string version = "quibex-cli " QUIBEX_VERSION_TEXT "\n";
    const CliCase cases[] = {
        {"encode stdin", {"encode", "--key", "LEMON"}, "ATTACK AT DAWN", 0, "LXFOPV EF RNHR", ""},
        {"decode stdin", {"decode", "--key=LEMON"}, "LXFOPV EF RNHR", 0, "ATTACK AT DAWN", ""},
        {"small key letters", {"encode", "--key", "lemon"}, "ATTACK AT DAWN", 0, "LXFOPV EF RNHR", ""},
        {"dash is stdin", {"encode", "--key", "LEMON", "-"}, "ATTACK", 0, "LXFOPV", ""},
        {"small text letters stay", {"encode", "--key", "B"}, "aZz\n", 0, "aAz\n", ""},
        {"empty input", {"encode", "--key", "B"}, "", 0, "", ""},
        {"empty key", {"encode", "--key="}, "ABC", 1, "", kEmptyKeyLine},
        {"empty key value", {"decode", "--key", ""}, "ABC", 1, "", kEmptyKeyLine},
        {"digit in key", {"encode", "--key", "LEM0N"}, "ABC", 1, "", kWrongByteLine},
        {"space in key", {"encode", "--key", "a b"}, "ABC", 1, "", kWrongByteLine},
        {"e acute in key", {"encode", "--key", "\xE9"}, "ABC", 1, "", kWrongByteLine},
        {"utf-8 e acute in key", {"encode", "--key", "\xC3\xA9"}, "ABC", 1, "", kWrongByteLine},
        // Letters whose look-alike or capital elsewhere is a letter of A-Z.
        {"utf-8 L with stroke in key", {"encode", "--key", "\xC5\x81" "AB"}, "ABC", 1, "", kWrongByteLine},
        {"utf-8 dotless i in key", {"encode", "--key", "\xC4\xB1"}, "ABC", 1, "", kWrongByteLine},
        {"y diaeresis in key", {"encode", "--key", "\xFF"}, "ABC", 1, "", kWrongByteLine},
        {"key checked before file", {"encode", "--key", "1", "no/such/file"}, "", 1, "", kWrongByteLine},
        {"help", {"--help"}, "", 0, Usage(), ""},
        {"version", {"--version"}, "", 0, version, ""},
        {"no arguments", {}, "", 2, "", UsageError("missing command (encode, decode or crack)")},
        {"unknown command", {"crypt", "--key", "K"}, "", 2, "", UsageError("unknown command 'crypt'")},
        {"unknown option", {"encode", "--key", "K", "-v"}, "", 2, "", UsageError("unknown option '-v'")},
        {"missing key", {"decode"}, "", 2, "", UsageError("missing --key or --key-file")},
        {"key and key file", {"decode", "--key", "K", "--key-file", "k.txt"}, "", 2, "",
         UsageError("--key and --key-file exclude each other")},
        {"extra argument", {"encode", "--key", "K", "a", "b"}, "", 2, "", UsageError("unexpected argument 'b'")},
        {"crack, no capitals", {"crack"}, "rien ici, \xC9 \xC0\r\n", 1, "",
         "quibex-cli: no key found: too few capitals (0, at least 20 needed)\n"},
        {"crack, too few capitals", {"crack", "--language", "it"}, "ABC def", 1, "",
         "quibex-cli: no key found: too few capitals (3, at least 20 needed)\n"},
        {"crack, a folder without word lists", {"crack", "--words", "no/such/folder"}, "ABC def", 1, "",
         "quibex-cli: no word lists in the folder no/such/folder: keys that are words get no help, and 30 "
         "capitals are needed\nquibex-cli: no key found: too few capitals (3, at least 30 needed)\n"},
        {"crack with a key", {"crack", "--key", "K"}, "", 2, "", UsageError("crack takes no --key or --key-file")},
        {"verbose encode", {"encode", "--key", "K", "--verbose"}, "", 2, "",
         UsageError("--verbose is for crack only")},
        {"crack, decode, too few capitals", {"crack", "--decode"}, "ABC def", 1, "",
         "quibex-cli: no key found: too few capitals (3, at least 20 needed)\n"},
        {"crack, mixed case, too few capitals", {"crack"}, "Un jour, Deux amis et Trois chats. Quatre. Cinq.", 1, "",
         "quibex-cli: no key found: too few capitals (5, at least 6 needed)\n"},
    };
    for (const CliCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RunOutput run = RunInProcess(c.args, c.input);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// The key is the file's first line without its line end, checked as --key is.
TEST(CliRun, KeyFileTable) {
    const struct {
        const char* name;
        std::string key_file;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"line with LF", "LEMON\n", 0, "LXFOPV EF RNHR", ""},
        {"line with CR LF", "lemon\r\n", 0, "LXFOPV EF RNHR", ""},
        {"no line end", "LEMON", 0, "LXFOPV EF RNHR", ""},
        {"first line only", "LEMON\nORANGE\n", 0, "LXFOPV EF RNHR", ""},
        {"empty file", "", 1, "", kEmptyKeyLine},
        {"empty first line", "\nLEMON\n", 1, "", kEmptyKeyLine},
        {"stray CR kept", "LEMON\r\r\n", 1, "", kWrongByteLine},
        {"trailing space kept", "LEMON \n", 1, "", kWrongByteLine},
        {"NUL in key", std::string("LEM\0ON\n", 7), 1, "", kWrongByteLine},
        {"utf-8 L with stroke", "\xC5\x81" "AB\n", 1, "", kWrongByteLine},
    };
    TempDir dir;
    const std::string path = (dir / "key.txt").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWhole(path, c.key_file);
        const RunOutput run = RunInProcess({"encode", "--key-file", path}, "ATTACK AT DAWN");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    WriteWhole(path, "LEMON\n");
    EXPECT_EQ(RunInProcess({"decode", "--key-file", path}, "LXFOPV EF RNHR").out, "ATTACK AT DAWN");
}

// A key file that cannot be read stops the command before any output.
TEST(CliRun, UnreadableKeyFileIsAnIoError) {
    TempDir dir;
    const std::string absent = (dir / "absent.txt").string();
    RunOutput run = RunInProcess({"encode", "--key-file", absent}, "ABC");
    EXPECT_EQ(run.status, quibex_cli::kExitIo);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quibex-cli: " + absent + ": " + std::strerror(ENOENT) + "\n");

    const std::string folder = dir.path().string();
    run = RunInProcess({"encode", "--key-file", folder}, "ABC");
    EXPECT_EQ(run.status, quibex_cli::kExitIo);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("quibex-cli: " + folder + ": ", 0), 0u) << run.err;

    // A first line longer than any key is refused before it is taken whole;
    // one at the cap is read as a key.
    const std::string path = (dir / "long.txt").string();
    WriteWhole(path, std::string(quibex_cli::kMaxKeyLineBytes + 1, 'A') + "\n");
    run = RunInProcess({"encode", "--key-file", path}, "ABC");
    EXPECT_EQ(run.status, quibex_cli::kExitIo);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quibex-cli: " + path + ": " + std::strerror(EFBIG) + "\n");
    WriteWhole(path, std::string(quibex_cli::kMaxKeyLineBytes, 'A') + "\r\n");
    EXPECT_EQ(RunInProcess({"encode", "--key-file", path}, "ABC").out, "ABC");
}

TEST(CliRun, EveryByteValueMatchesWholeBufferCipher) {
    TempDir dir;
    const std::string plain = EveryByte(9);
    const std::string key = "QUIBEX";
    const std::string encoded = Encoded(plain, key);
    ASSERT_NE(encoded, plain);
    WriteWhole(dir / "plain.bin", plain);
    WriteWhole(dir / "encoded.bin", encoded);

    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{4096},
                              quibex_cli::kChunkSize}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        RunOutput run = RunInProcess({"encode", "--key", "quibex", (dir / "plain.bin").string()}, {}, chunk);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out == encoded);  // binary: keep gtest from printing kilobytes

        run = RunInProcess({"encode", "--key", key}, plain, chunk);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out == encoded);

        run = RunInProcess({"decode", "--key", key, (dir / "encoded.bin").string()}, {}, chunk);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out == plain);
    }
}

TEST(CliRun, MissingFileIsAnIoError) {
    TempDir dir;
    const std::string path = (dir / "absent.txt").string();
    const RunOutput run = RunInProcess({"encode", "--key", "K", path});
    EXPECT_EQ(run.status, quibex_cli::kExitIo);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quibex-cli: " + path + ": " + std::strerror(ENOENT) + "\n");
}

TEST(CliRun, DirectoryAsFileIsAnIoError) {
    TempDir dir;
    const std::string path = dir.path().string();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"decode", "--key", "K", path},
                                                 std::vector<std::string>{"crack", path}}) {
        SCOPED_TRACE(args[0]);
        const RunOutput run = RunInProcess(args);
        EXPECT_EQ(run.status, quibex_cli::kExitIo);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("quibex-cli: " + path + ": ", 0), 0u) << run.err;
        EXPECT_GT(run.err.size(), ("quibex-cli: " + path + ": \n").size()) << "no reason given";
    }
}

// ---------------------------------------------------------------- crack, in process

TEST(CliCrack, PrintsTheKeyFromFileOrStdinInAnyChunks) {
    TempDir dir;
    const std::string coded = CodedProse("VIGENERE");
    WriteWhole(dir / "coded.txt", coded);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{1000}, quibex_cli::kChunkSize}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        RunOutput run = RunInProcess({"crack", (dir / "coded.txt").string()}, {}, chunk);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "VIGENERE\n");
        EXPECT_EQ(run.err, "");
        run = RunInProcess({"crack"}, coded, chunk);
        EXPECT_EQ(run.out, "VIGENERE\n");
    }
}

TEST(CliCrack, DecodePrintsThePlainTextFromFileOrStdinInAnyChunks) {
    TempDir dir;
    const std::string plain = Prose();
    const std::string coded = Encoded(plain, "VIGENERE");
    WriteWhole(dir / "coded.txt", coded);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{1000}, quibex_cli::kChunkSize}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        RunOutput run = RunInProcess({"crack", "--decode", (dir / "coded.txt").string()}, {}, chunk);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out == plain);
        EXPECT_EQ(run.err, "");
        run = RunInProcess({"crack", "--decode"}, coded, chunk);
        EXPECT_TRUE(run.out == plain);
    }
    const RunOutput run = RunInProcess({"crack", "--decode", "--verbose"}, coded);
    EXPECT_TRUE(run.out == plain);
    EXPECT_NE(run.err.find("quibex-cli: key: VIGENERE\n"), std::string::npos) << run.err;
}

// Standard input already read in part: the second reading starts where the
// first did, not at the start of the file.
TEST(CliCrack, DecodeRereadsFromWhereTheInputStood) {
    const std::string head = "EN-TETE DEJA LU\n";
    const std::string plain = Prose();
    const RunOutput run = RunInProcess({"crack", "--decode"}, head + Encoded(plain, "SUITE"), quibex_cli::kChunkSize,
                                       nullptr, static_cast<long>(head.size()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == plain);
}

TEST(CliCrack, VerboseTellsHowItDecided) {
    RunOutput run = RunInProcess({"crack", "--verbose"}, CodedProse("CLEF"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "CLEF\n");
    EXPECT_NE(run.err.find("quibex-cli: language: French\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("quibex-cli: best key lengths: 4 (score "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("quibex-cli: confidence: high ("), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("statistics gathered"), std::string::npos) << run.err;

    // The longest key tried is the one asked for.
    run = RunInProcess({"crack", "--max-length", "3", "--verbose"}, CodedProse("CLEF"));
    EXPECT_EQ(run.err.find("best key lengths: 4 "), std::string::npos) << run.err;
}

TEST(CliCrack, SaysWhenItStoppedGathering) {
    const std::string coded = LongCodedProse("PLEIN");
    std::size_t capitals = 0;
    for (char c : coded) capitals += c >= 'A' && c <= 'Z';
    RunOutput run = RunInProcess({"crack", "--verbose"}, coded);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "PLEIN\n");
    EXPECT_NE(run.err.find("quibex-cli: statistics gathered on the first 16384 of " + std::to_string(capitals) +
                           " capitals\n"),
              std::string::npos)
        << run.err;
    run = RunInProcess({"crack"}, coded);
    EXPECT_EQ(run.err, "");
}

// --verbose names the language found; --language keeps the search to some.
TEST(CliCrack, NamesTheLanguageAndSearchesOnlyThoseAsked) {
    const std::string coded = CodedProse("CLEF");
    RunOutput run = RunInProcess({"crack", "--verbose", "--language", "fr,de"}, coded);
    EXPECT_EQ(run.out, "CLEF\n");
    EXPECT_NE(run.err.find("quibex-cli: language: French\n"), std::string::npos) << run.err;
    std::string random;
    for (int i = 0; i < 300; ++i) random += static_cast<char>('A' + (i * i * 7 + i / 3) % 26);
    run = RunInProcess({"crack", "--language", "de,it"}, random);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quibex-cli: no key found: the text reads like none of the languages tried (German, Italian)\n");
}

// The word lists of the build, with the short French message coded with a
// word of them: 28 capitals, below what keys found letter by letter need.
const char kWordFolder[] = QUIBEX_WORD_DIR;
const std::string kShortMessage = "Le tresor est cache dans le jardin.";
const std::string kShortCoded = Encoded(UpperCase1252(kShortMessage), "MAISON");

// A crib, given or read from a file's first line, lets a message too short
// for the search alone give its key; --verbose tells where it was laid. One
// that is not in the message, or that gives there no key that reads, is said
// to have been left aside.
TEST(CliCrack, CribFixesTheKeyLettersUnderIt) {
    const std::string coded = Encoded("RDV A MIDI DEVANT LA GARE.", "QZRVXK");  // 20 capitals, no word key
    TempDir dir;
    const std::string none = dir.path().string();  // no word lists there
    WriteWhole(dir / "crib.txt", "devant la gare\r\nautre ligne\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string out;
        std::string err;  // found in the error stream
    } cases[] = {
        {"no crib", {"crack", "--words", none}, coded, 1, "", "too few capitals (20, at least 30 needed)"},
        {"a crib", {"crack", "--words", none, "--crib", "devant la gare"}, coded, 0, "QZRVXK\n", ""},
        {"its file", {"crack", "--words", none, "--crib-file", (dir / "crib.txt").string()}, coded, 0, "QZRVXK\n",
         ""},
        {"where it was laid", {"crack", "--words", none, "--crib", "MIDI DEVANT", "--verbose"}, coded, 0, "QZRVXK\n",
         "quibex-cli: crib laid at coded capital 5 (of 1 place where it fits); key letters it fixed: QZRVXK\n"},
        {"its capitals and 2 more", {"crack", "--words", none, "--crib", "MIDI"}, Encoded("A MIDI", "QZRV"), 1, "",
         "too few capitals (5, at least 6 needed)"},
        {"fewer, where it shows its key repeated", {"crack", "--words", none, "--crib", "MIDI"},
         Encoded("A MIDI", "QZ"), 0, "QZ\n", ""},
        {"not in the message", {"crack", "--crib", "BONJOUR"}, kShortCoded, 0, "MAISON\n",
         "quibex-cli: the crib fits nowhere in the coded text: key searched without it\n"},
        {"over a like word only", {"crack", "--crib", "TU PREGUNTA?"},
         Encoded("EL HOMBRE MISTERIOSO MURI\xD3 DE UN ATAQUE CARD\xCD" "ACO CAUSADO POR MIEDO. TEN\xCD" "A UN PEQUE\xD1O "
                 "CUBO DE DATOS EN SU CUERPO. ME PREGUNTO QU\xC9 ESTAR\xC1 EN \xC9L...",
                 "TABACALERA"),
         0, "TABACALERA\n", "quibex-cli: the crib fits at 1 place but gives no key that reads: key searched without it\n"},
        {"a missing file", {"crack", "--crib-file", (dir / "none.txt").string()}, coded, 3, "", "none.txt: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunOutput run = RunInProcess(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

// The fields of each line that crack --candidates printed, split at tabs.
std::vector<std::vector<std::string>> CandidateFields(const std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::vector<std::string> fields;
        const std::string line = out.substr(start, end - start);
        for (std::size_t from = 0, tab;; from = tab + 1) {
            tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) break;
        }
        lines.push_back(fields);
    }
    EXPECT_EQ(start, out.size()) << "the output ends in a line end";
    return lines;
}

// --candidates lists the likeliest keys, one a line: the key, its language,
// sure or unsure, its lead in nats, and the first 60 characters it decodes,
// whatever their bytes, on one line. The status says whether the first is
// sure; too few capitals and noise list nothing.
TEST(CliCrack, CandidatesListTheLikeliestKeys) {
    const std::string head =
        "\xC9T\xC9 \xC0 PARIS\tAVEC JEAN.\r\nRENDEZ-VOUS DEMAIN \xC0 MIDI DEVANT LA GARE, AVEC LE PAQUET.\r\n";
    const std::string shown = "\xC9T\xC9 \xC0 PARIS AVEC JEAN. RENDEZ-VOUS DEMAIN \xC0 MIDI DEVANT LA G";
    const std::string plain = head + Prose();
    std::string noise;
    for (std::uint32_t i = 0, state = 12345; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>('A' + (state >> 16) % 26);
    }
    const std::string twins = Encoded("DIFFICOLT\xC0 VISIVE", "ESAME");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::size_t asked;
        std::string input;
        std::size_t chunk;
        int status;
        std::vector<std::string> keys;  // the first keys listed, with their language and whether sure
        std::string shown;  // what the first decodes, when told
        std::string err;
    } cases[] = {
        {"a sure key", {"crack", "--candidates", "3"}, 3, Encoded(plain, "VIGENERE"), quibex_cli::kChunkSize, 0,
         {"VIGENERE fr sure"}, shown, ""},
        {"read a byte at a time", {"crack", "--candidates", "3"}, 3, Encoded(plain, "VIGENERE"), 1, 0,
         {"VIGENERE fr sure"}, shown, ""},
        {"in UTF-8", {"crack", "--candidates=3"}, 3, Encoded(Cp1252ToUtf8(plain), "VIGENERE"), quibex_cli::kChunkSize, 0,
         {"VIGENERE fr sure"}, Cp1252ToUtf8(shown), ""},
        {"none sure", {"crack", "--candidates", "10"}, 10, twins, quibex_cli::kChunkSize, 1,
         {"ESAME it unsure", "ESAMI it unsure"}, "DIFFICOLT\xC0 VISIVE",
         "quibex-cli: no key is sure: the likeliest are listed\n"},
        {"only the first asked", {"crack", "--candidates", "1"}, 1, twins, quibex_cli::kChunkSize, 1, {"ESAME it unsure"},
         "", "quibex-cli: no key is sure: the likeliest are listed\n"},
        {"a crib's key", {"crack", "--candidates", "2", "--crib", "devant la gare"}, 2,
         Encoded("RENDEZ-VOUS A MIDI DEVANT LA GARE, AVEC LE PAQUET.", "ZEPHYR"), quibex_cli::kChunkSize, 0,
         {"ZEPHYR fr sure"}, "RENDEZ-VOUS A MIDI DEVANT LA GARE, AVEC LE PAQUET.", ""},
        {"noise", {"crack", "--candidates", "3"}, 3, noise, quibex_cli::kChunkSize, 1, {}, "",
         "quibex-cli: no key found: the text reads like none of the languages tried "
         "(French, English, German, Spanish, Italian)\n"},
        {"too few capitals", {"crack", "--candidates", "3"}, 3, Encoded("TROP COURT", "CLEF"), quibex_cli::kChunkSize, 1,
         {}, "", "quibex-cli: no key found: too few capitals (9, at least 12 needed)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunOutput run = RunInProcess(c.args, c.input, c.chunk);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, c.err);
        const auto lines = CandidateFields(run.out);
        ASSERT_GE(lines.size(), c.keys.size()) << run.out;
        EXPECT_EQ(lines.empty(), c.keys.empty()) << run.out;
        EXPECT_LE(lines.size(), c.asked);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), 5u) << run.out;
            if (i < c.keys.size()) EXPECT_EQ(lines[i][0] + " " + lines[i][1] + " " + lines[i][2], c.keys[i]);
            if (i > 0) EXPECT_EQ(lines[i][2], "unsure");
            const std::string& lead = lines[i][3];
            EXPECT_TRUE(lead.size() >= 3 && lead[lead.size() - 2] == '.' && std::stod(lead) >= 0) << lead;
        }
        if (!c.shown.empty()) EXPECT_EQ(lines[0][4], c.shown);
    }
}

TEST(CliCrack, KeysThatAreWordsOfTheListsBesideTheProgram) {
    RunOutput run = RunInProcess({"crack", "--verbose"}, kShortCoded);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "MAISON\n");
    const std::string beside = (fs::path(quibex_system::ProgramFolder()) / "wfrench.txt").string();
    EXPECT_NE(run.err.find("quibex-cli: word lists: French "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("French " + beside + ", English "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("quibex-cli: the key is a word of the French list\n"), std::string::npos) << run.err;

    run = RunInProcess({"crack", "--decode"}, kShortCoded);
    EXPECT_EQ(run.out, UpperCase1252(kShortMessage));

    // A key that is no word is not called one.
    run = RunInProcess({"crack", "--verbose"}, CodedProse("QXJ"));
    EXPECT_EQ(run.out, "QXJ\n");
    EXPECT_EQ(run.err.find("is a word"), std::string::npos) << run.err;

    // On a long text the lists are read only to tell whether the key is a
    // word, and not at all without --verbose.
    run = RunInProcess({"crack", "--verbose"}, CodedProse("CITRON"));
    EXPECT_EQ(run.out, "CITRON\n");
    EXPECT_NE(run.err.find("quibex-cli: the key is a word of the French list\n"), std::string::npos) << run.err;
    run = RunInProcess({"crack", "--words", "no/such/folder"}, CodedProse("CITRON"));
    EXPECT_EQ(run.out, "CITRON\n");
    EXPECT_EQ(run.err, "");
}

// --words names the one folder to read lists from: there, a language without
// a list is said to have none, and our own list wins over Debian's.
TEST(CliCrack, WordsOptionNamesTheFolder) {
    TempDir dir;
    fs::copy_file(fs::path(kWordFolder) / "wfrench.txt", dir / "wfrench.txt");
    WriteWhole(dir / "french", "rien\n");
    RunOutput run = RunInProcess({"crack", "--verbose", "--words", dir.path().string()}, kShortCoded);
    EXPECT_EQ(run.out, "MAISON\n") << run.err;
    EXPECT_NE(run.err.find("quibex-cli: word lists: French " + (dir / "wfrench.txt").string() + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("quibex-cli: no word list for English, German, Spanish, Italian\n"), std::string::npos)
        << run.err;

    // Debian's own list under its own name, accents and all.
    fs::remove(dir / "wfrench.txt");
    WriteWhole(dir / "french", "chat\nmaison\nmais\xC3\xB4n\n");
    run = RunInProcess({"crack", "--verbose", "--words", dir.path().string(), "--language", "fr"}, kShortCoded);
    EXPECT_EQ(run.out, "MAISON\n") << run.err;
    EXPECT_NE(run.err.find("quibex-cli: word lists: French " + (dir / "french").string() + "\n"),
              std::string::npos)
        << run.err;

    // A list that is there but cannot be read is said so, and left out.
    fs::remove(dir / "french");
    fs::create_directory(dir / "wfrench.txt");
    run = RunInProcess({"crack", "--words", dir.path().string(), "--language", "fr"}, kShortCoded);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("quibex-cli: " + (dir / "wfrench.txt").string() + ": "), 0u) << run.err;
    EXPECT_NE(run.err.find("too few capitals (28, at least 30 needed)"), std::string::npos) << run.err;
    // So is a file too large to be a list of ours.
    fs::remove(dir / "wfrench.txt");
    WriteWhole(dir / "wfrench.txt", "MAISON\n");
    fs::resize_file(dir / "wfrench.txt", WordLists::kMaxFileBytes + 1);
    run = RunInProcess({"crack", "--words", dir.path().string(), "--language", "fr"}, kShortCoded);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("quibex-cli: " + (dir / "wfrench.txt").string() + ": " + std::strerror(EFBIG) + "\n"), 0u)
        << run.err;

    // Without a list, such a short message is too short.
    run = RunInProcess({"crack", "--words", (dir / "none").string()}, kShortCoded);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("too few capitals (28, at least 30 needed)"), std::string::npos) << run.err;
}

TEST(CliCrack, RefusesRandomLetters) {
    std::string random;
    std::uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        random += static_cast<char>('A' + (state >> 16) % 26);
    }
    const RunOutput run = RunInProcess({"crack"}, random);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quibex-cli: no key found: the text reads like none of the languages tried "
              "(French, English, German, Spanish, Italian)\n");
}

#ifdef __linux__
// /dev/full takes the open and fails every write with ENOSPC, whether the
// failure shows in fwrite (large output) or only when flushing (small output).
TEST(CliRun, FullDiskIsAnIoError) {
    const std::string expected = std::string("quibex-cli: standard output: ") + std::strerror(ENOSPC) + "\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {"small output", {"encode", "--key", "K"}, "ABC"},
        {"large output", {"encode", "--key", "K"}, std::string(1 << 20, 'A')},
        {"help", {"--help"}, ""},
        {"version", {"--version"}, ""},
        {"crack", {"crack"}, CodedProse("DISK")},
        {"crack and decode", {"crack", "--decode"}, CodedProse("DISK")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* full = std::fopen("/dev/full", "wb");
        ASSERT_NE(full, nullptr);
        const RunOutput run = RunInProcess(c.args, c.input, quibex_cli::kChunkSize, full);
        std::fclose(full);
        EXPECT_EQ(run.status, quibex_cli::kExitIo);
        EXPECT_EQ(run.err, expected);
    }
}
#endif

#ifndef _WIN32
TEST(CliRun, ClosedPipeIsAnIoError) {
    // The program ignores SIGPIPE in main(); do the same here so the write
    // fails with EPIPE instead of ending the test.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    std::FILE* pipe_out = fdopen(fds[1], "wb");
    ASSERT_NE(pipe_out, nullptr);
    const RunOutput run = RunInProcess({"encode", "--key", "K"}, "ABC", quibex_cli::kChunkSize, pipe_out);
    std::fclose(pipe_out);
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(run.status, quibex_cli::kExitIo);
    EXPECT_EQ(run.err, std::string("quibex-cli: standard output: ") + std::strerror(EPIPE) + "\n");
}
#endif

// ---------------------------------------------------------------- streaming core

// A mixed text: about half capitals, the rest any other byte.
std::string MixedText(std::size_t n) {
    std::string s(n, '\0');
    std::uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        const unsigned v = (x >> 16) & 0xFF;
        c = static_cast<char>(v < 128 ? 'A' + v % 26 : v);
    }
    return s;
}

TEST(CliTransform, ChunkedEqualsWholeBuffer) {
    const std::string text = MixedText(20011);
    const std::string key = "VIGENERE";
    for (Action action : {Action::Encode, Action::Decode}) {
        const std::string whole = action == Action::Encode ? Encoded(text, key) : Decoded(text, key);
        for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{4096}}) {
            // The reader also hands back fewer bytes than asked, in a
            // pattern unrelated to the chunk size or the key length.
            for (bool short_reads : {false, true}) {
            // Read ahead on a second thread, thousands of uneven chunks must
            // still come out in order, each coded from the right key letter.
            for (quibex_cli::Reading reading : {quibex_cli::Reading::InTurn, quibex_cli::Reading::Ahead}) {
                SCOPED_TRACE("chunk " + std::to_string(chunk) + (short_reads ? " short reads" : "") +
                             (action == Action::Encode ? " encode" : " decode") +
                             (reading == quibex_cli::Reading::Ahead ? " read ahead" : ""));
                std::size_t offset = 0, calls = 0, largest_read = 0, largest_write = 0;
                std::string out;
                const quibex_cli::Reader reader = [&](char* buffer, std::size_t capacity) {
                    largest_read = std::max(largest_read, capacity);
                    std::size_t n = std::min(capacity, text.size() - offset);
                    if (short_reads) n = std::min(n, 1 + (calls++ * 5) % 13);
                    std::memcpy(buffer, text.data() + offset, n);
                    offset += n;
                    return quibex_cli::ReadResult{n, 0};
                };
                const quibex_cli::Writer writer = [&](const char* data, std::size_t n) {
                    largest_write = std::max(largest_write, n);
                    out.append(data, n);
                    return 0;
                };
                const auto outcome = quibex_cli::Transform(action, key, reader, writer, chunk, reading);
                EXPECT_EQ(outcome.kind, quibex_cli::TransformOutcome::Done);
                EXPECT_TRUE(out == whole);
                EXPECT_LE(largest_read, chunk);
                EXPECT_LE(largest_write, chunk);
            }
            }
        }
    }
}

TEST(CliTransform, StopsAtFirstFailure) {
    // Reads: "ABC", then "DE" with an error. Both pieces are written, then
    // the read error is reported.
    {
        int reads = 0;
        std::string out;
        const auto outcome = quibex_cli::Transform(
            Action::Encode, "B",
            [&](char* buffer, std::size_t) -> quibex_cli::ReadResult {
                ++reads;
                if (reads == 1) return {static_cast<std::size_t>(std::strlen(std::strcpy(buffer, "ABC"))), 0};
                if (reads == 2) return {static_cast<std::size_t>(std::strlen(std::strcpy(buffer, "DE"))), EIO};
                ADD_FAILURE() << "read again after an error";
                return {0, 0};
            },
            [&](const char* data, std::size_t n) {
                out.append(data, n);
                return 0;
            },
            16);
        EXPECT_EQ(outcome.kind, quibex_cli::TransformOutcome::ReadFailed);
        EXPECT_EQ(outcome.error, EIO);
        EXPECT_EQ(out, "BCDEF");
    }
    // A write error ends the run at once: no more reads.
    {
        int reads = 0;
        const auto outcome = quibex_cli::Transform(
            Action::Decode, "B",
            [&](char* buffer, std::size_t capacity) -> quibex_cli::ReadResult {
                ++reads;
                std::memset(buffer, 'A', capacity);
                return {capacity, 0};
            },
            [](const char*, std::size_t) { return ENOSPC; }, 16);
        EXPECT_EQ(outcome.kind, quibex_cli::TransformOutcome::WriteFailed);
        EXPECT_EQ(outcome.error, ENOSPC);
        EXPECT_EQ(reads, 1);
    }
}

// Waits, for ten seconds at most, until `done` holds; false if it never did.
bool WaitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Read ahead, the output fails while the next read is still running: that read
// is waited for, nothing more is written, at most one more read starts (the
// reader stops at the next chunk), and the write's error is the one reported.
TEST(CliTransform, ReadAheadStopsAtAWriteFailureDuringARead) {
    std::atomic<bool> write_failed{false};
    std::atomic<int> reads{0};
    int writes = 0;
    bool pending_read_saw_failure = false;
    const auto outcome = quibex_cli::Transform(
        Action::Encode, "B",
        [&](char* buffer, std::size_t capacity) -> quibex_cli::ReadResult {
            if (++reads == 2) pending_read_saw_failure = WaitFor([&] { return write_failed.load(); });
            std::memset(buffer, 'A', capacity);
            return {capacity, 0};
        },
        [&](const char*, std::size_t) {
            ++writes;
            WaitFor([&] { return reads.load() == 2; });  // the next read is under way
            write_failed = true;
            return ENOSPC;
        },
        16, quibex_cli::Reading::Ahead);
    EXPECT_EQ(outcome.kind, quibex_cli::TransformOutcome::WriteFailed);
    EXPECT_EQ(outcome.error, ENOSPC);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(pending_read_saw_failure) << "the second read never saw the write fail";
    EXPECT_LE(reads.load(), 3);
}

// Read ahead, the input fails while a write is still running: the bytes read
// before the failure, those that came with it included, are all written in
// order before the read error is reported, and nothing is read after it.
TEST(CliTransform, ReadAheadReportsAReadFailureAfterAPendingWrite) {
    std::atomic<int> reads{0};
    bool pending_write_saw_failure = false;
    std::string out;
    const auto outcome = quibex_cli::Transform(
        Action::Encode, "B",
        [&](char* buffer, std::size_t) -> quibex_cli::ReadResult {
            switch (++reads) {
                case 1: return {static_cast<std::size_t>(std::strlen(std::strcpy(buffer, "ABC"))), 0};
                case 2: return {static_cast<std::size_t>(std::strlen(std::strcpy(buffer, "XYZ"))), 0};
                case 3: return {static_cast<std::size_t>(std::strlen(std::strcpy(buffer, "DE"))), EIO};
            }
            ADD_FAILURE() << "read again after an error";
            return {0, 0};
        },
        [&](const char* data, std::size_t n) {
            if (out.empty()) pending_write_saw_failure = WaitFor([&] { return reads.load() == 3; });
            out.append(data, n);
            return 0;
        },
        16, quibex_cli::Reading::Ahead);
    EXPECT_EQ(outcome.kind, quibex_cli::TransformOutcome::ReadFailed);
    EXPECT_EQ(outcome.error, EIO);
    EXPECT_TRUE(pending_write_saw_failure) << "the failing read did not come while the first write ran";
    EXPECT_EQ(out, "BCDYZAEF");
    EXPECT_EQ(reads.load(), 3);
}

// Only a regular file longer than one chunk is read ahead: a read from a pipe,
// a terminal or a device may never end, and would hold the program up after
// its output failed.
TEST(CliTransform, ReadsAheadOnlyFromLongRegularFiles) {
    TempDir dir;
    WriteWhole(dir / "short", std::string(100, 'A'));
    WriteWhole(dir / "long", std::string(101, 'A'));
    const struct {
        const char* name;
        std::string path;
        quibex_cli::Reading reading;
    } cases[] = {
        {"file longer than a chunk", (dir / "long").string(), quibex_cli::Reading::Ahead},
        {"file of one chunk", (dir / "short").string(), quibex_cli::Reading::InTurn},
#ifndef _WIN32
        {"directory", dir.path().string(), quibex_cli::Reading::InTurn},
        {"device", "/dev/zero", quibex_cli::Reading::InTurn},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* f = std::fopen(c.path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(quibex_cli::ReadingFor(f, 100), c.reading);
        std::fclose(f);
    }
#ifndef _WIN32
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::FILE* in = fdopen(fds[0], "rb");
    std::FILE* out = fdopen(fds[1], "wb");
    EXPECT_EQ(quibex_cli::ReadingFor(in, 100), quibex_cli::Reading::InTurn) << "pipe";
    // Written to a pipe, a long file is read ahead only with a processor to
    // spare for the program that reads the pipe.
    std::FILE* long_file = std::fopen((dir / "long").string().c_str(), "rb");
    ASSERT_NE(long_file, nullptr);
    std::FILE* file_out = std::fopen((dir / "out").string().c_str(), "wb");
    ASSERT_NE(file_out, nullptr);
    EXPECT_EQ(quibex_cli::ReadingFor(long_file, 100, file_out), quibex_cli::Reading::Ahead) << "to a file";
    EXPECT_EQ(quibex_cli::ReadingFor(long_file, 100, out),
              std::thread::hardware_concurrency() > 2 ? quibex_cli::Reading::Ahead : quibex_cli::Reading::InTurn)
        << "to a pipe";
    std::fclose(file_out);
    std::fclose(long_file);
    std::fclose(in);
    std::fclose(out);
#endif
}

// ---------------------------------------------------------------- system calls

#ifndef _WIN32
// A timer signal every millisecond, caught without SA_RESTART, while one side
// of a pipe waits on the other: reads and writes are interrupted (EINTR) and
// large writes cut short. The reader and writer must carry on as if nothing
// happened. The other side runs on a thread that blocks the signal, so that
// the calls under test are the ones it interrupts.
class InterruptedPipe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(fds_), 0);
        struct sigaction action {};
        action.sa_handler = [](int) { ++signals_; };
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previous_);
        const itimerval every{{0, 1000}, {0, 1000}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    void TearDown() override {
        const itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &previous_, nullptr);
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }

    // Runs `other` on a thread that never takes the signal.
    static std::thread Beside(std::function<void()> other) {
        return std::thread([other] {
            sigset_t alarm;
            sigemptyset(&alarm);
            sigaddset(&alarm, SIGALRM);
            pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
            other();
        });
    }

    void CloseEnd(int end) {
        close(fds_[end]);
        fds_[end] = -1;
    }

    int fds_[2] = {-1, -1};
    static inline std::atomic<int> signals_{0};

private:
    struct sigaction previous_ {};
};

TEST_F(InterruptedPipe, ReaderCarriesOn) {
    const std::string data = MixedText(1 << 20);
    std::thread feeder = Beside([&] {
        for (std::size_t off = 0; off < data.size(); off += 4096) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_EQ(write(fds_[1], data.data() + off, 4096), 4096);
        }
        CloseEnd(1);
    });
    std::FILE* in = fdopen(fds_[0], "rb");
    ASSERT_NE(in, nullptr);
    const quibex_cli::Reader reader = quibex_cli::SystemReader(in);
    std::string got;
    char buffer[65536];
    int error = 0;
    for (quibex_cli::ReadResult r; (r = reader(buffer, sizeof buffer)).bytes > 0 || r.error != 0;) {
        if ((error = r.error) != 0) break;
        got.append(buffer, r.bytes);
    }
    while (read(fds_[0], buffer, sizeof buffer) > 0) {  // after a failure: let the feeder finish
    }
    feeder.join();
    EXPECT_EQ(error, 0) << std::strerror(error);
    std::fclose(in);
    fds_[0] = -1;
    EXPECT_GT(signals_.load(), 0);
    EXPECT_TRUE(got == data);
}

TEST_F(InterruptedPipe, WriterCarriesOnAfterShortWrites) {
    const std::string data = MixedText(1 << 20);
    std::string got;
    std::thread drainer = Beside([&] {
        char buffer[4096];
        for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) {
            got.append(buffer, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    std::FILE* out = fdopen(fds_[1], "wb");
    ASSERT_NE(out, nullptr);
    const int error = quibex_cli::SystemWriter(out)(data.data(), data.size());
    std::fclose(out);
    fds_[1] = -1;
    drainer.join();
    EXPECT_EQ(error, 0) << std::strerror(error);
    EXPECT_GT(signals_.load(), 0);
    EXPECT_TRUE(got == data);
}
#endif

// ---------------------------------------------------------------- the built program

#ifdef _WIN32
TEST(CliBinary, RunsOnlyNatively) { GTEST_SKIP() << "process tests need fork/exec; the core tests above cover Windows"; }
#else

std::string ReadWhole(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct ProcessResult {
    int status = -1;  // exit code, or 128 + signal number
    std::string out;
    std::string err;
    long max_rss_kib = 0;  // peak resident set of the program
};

// Runs the built quibex-cli with stdin from `stdin_fd` (or /dev/null when -1)
// and stdout to `stdout_fd` (or a captured file when -1); stderr is captured.
// SIGPIPE is reset to its default so that the program must ignore it itself.
ProcessResult RunBinary(const std::vector<std::string>& args, int stdin_fd = -1, int stdout_fd = -1,
                        const std::function<void()>& while_running = {}) {
    TempDir dir;
    const std::string out_path = (dir / "out").string(), err_path = (dir / "err").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdin_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdout_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv_storage{QUIBEX_CLI_PATH};
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    ProcessResult result;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, QUIBEX_CLI_PATH, &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << QUIBEX_CLI_PATH << ": " << std::strerror(spawned);
        return result;
    }
    // The child's peak resident set, read while it runs: the rusage of a
    // spawned child also counts the test process's own peak, which it
    // shared until its exec.
    std::atomic<bool> ended{false};
    std::atomic<long> peak_kib{0};
    std::thread watcher([&] {
        const std::string status_path = "/proc/" + std::to_string(pid) + "/status";
        while (!ended) {
            std::ifstream status(status_path);
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmHWM:", 0) == 0) peak_kib = std::max(peak_kib.load(), std::atol(line.c_str() + 6));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    if (while_running) while_running();
    int wstatus = 0;
    rusage usage{};
    const pid_t waited = wait4(pid, &wstatus, 0, &usage);
    ended = true;
    watcher.join();
    if (waited != pid) {
        ADD_FAILURE() << "wait4: " << std::strerror(errno);
        return result;
    }
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.max_rss_kib = peak_kib != 0 ? peak_kib.load() : usage.ru_maxrss;
    if (stdout_fd < 0) result.out = ReadWhole(out_path);
    result.err = ReadWhole(err_path);
    return result;
}

// Opens a file for the child's standard input.
class InputFile {
public:
    InputFile(const TempDir& dir, std::string_view data) : path_((dir / "stdin").string()) {
        WriteWhole(path_, data);
        fd_ = open(path_.c_str(), O_RDONLY);
    }
    ~InputFile() { close(fd_); }
    int fd() const { return fd_; }

private:
    std::string path_;
    int fd_;
};

TEST(CliBinary, EveryByteValueThroughFileAndStdin) {
    TempDir dir;
    const std::string plain = EveryByte(1100);  // larger than one chunk
    const std::string encoded = Encoded(plain, "KEY");
    WriteWhole(dir / "plain.bin", plain);

    ProcessResult run = RunBinary({"encode", "--key=key", (dir / "plain.bin").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out == encoded);

    InputFile input(dir, encoded);
    run = RunBinary({"decode", "--key", "KEY", "-"}, input.fd());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == plain);
}

// No length limit on the key, as in the window: a 100,000-letter key given in
// lower case on the command line codes a longer text exactly as the whole key.
TEST(CliBinary, TakesAKeyOfAnyLength) {
    std::string typed, key;
    for (std::size_t i = 0; i < 100000; ++i) {
        key += static_cast<char>('A' + (i * 7 + i / 26) % 26);
        typed += static_cast<char>(key.back() - 'A' + 'a');
    }
    const std::string plain = MixedText(300000);
    TempDir dir;
    WriteWhole(dir / "plain.txt", plain);
    const ProcessResult run = RunBinary({"encode", "--key", typed, (dir / "plain.txt").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == Encoded(plain, key));
}

TEST(CliBinary, ExitStatusesAndMessages) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"help", {"--help"}, 0, Usage(), ""},
        {"version", {"--version"}, 0, "quibex-cli " QUIBEX_VERSION_TEXT "\n", ""},
        {"refused key", {"encode", "--key", "\xC3\xA9"}, 1, "", kWrongByteLine},
        {"empty key", {"encode", "--key="}, 1, "", kEmptyKeyLine},
        {"no arguments", {}, 2, "", UsageError("missing command (encode, decode or crack)")},
        {"missing file", {"encode", "--key", "K", "/nonexistent/quibex"}, 3, "",
         std::string("quibex-cli: /nonexistent/quibex: ") + std::strerror(ENOENT) + "\n"},
        {"crack, missing file", {"crack", "/nonexistent/quibex"}, 3, "",
         std::string("quibex-cli: /nonexistent/quibex: ") + std::strerror(ENOENT) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = RunBinary(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(CliBinary, DirectoryAsFileFails) {
    TempDir dir;
    const ProcessResult run = RunBinary({"encode", "--key", "K", dir.path().string()});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("quibex-cli: " + dir.path().string() + ": ", 0), 0u) << run.err;
}

#ifdef __linux__
TEST(CliBinary, FullDiskFails) {
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    TempDir dir;
    InputFile input(dir, "ATTACK AT DAWN");
    const ProcessResult run = RunBinary({"encode", "--key", "K"}, input.fd(), full);
    close(full);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, std::string("quibex-cli: standard output: ") + std::strerror(ENOSPC) + "\n");
}
#endif

TEST(CliBinary, ClosedPipeFailsInsteadOfDying) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    TempDir dir;
    InputFile input(dir, "ATTACK AT DAWN");
    const ProcessResult run = RunBinary({"encode", "--key", "K"}, input.fd(), fds[1]);
    close(fds[1]);
    EXPECT_EQ(run.status, 3) << "128+13 means SIGPIPE was not ignored";
    EXPECT_EQ(run.err, std::string("quibex-cli: standard output: ") + std::strerror(EPIPE) + "\n");
}

// The output is a closed pipe while the input, a pipe too, stays open with
// nothing more to give: the program reports the write error at once instead of
// waiting on a read. Should it wait, the input is closed after ten seconds so
// that the test ends and says so.
TEST(CliBinary, ClosedOutputEndsTheRunWhileTheInputPipeIdles) {
    int in_fds[2], out_fds[2];
    ASSERT_EQ(pipe(in_fds), 0);
    ASSERT_EQ(pipe(out_fds), 0);
    fcntl(in_fds[1], F_SETFD, FD_CLOEXEC);
    close(out_fds[0]);
    ASSERT_EQ(write(in_fds[1], "ATTACK AT DAWN", 14), 14);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread closer([&] {
        std::unique_lock lock(mutex);
        ended.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
        close(in_fds[1]);
    });
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult run = RunBinary({"encode", "--key", "K"}, in_fds[0], out_fds[1]);
    const auto took = std::chrono::steady_clock::now() - start;
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_all();
    closer.join();
    close(in_fds[0]);
    close(out_fds[1]);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, std::string("quibex-cli: standard output: ") + std::strerror(EPIPE) + "\n");
    EXPECT_LT(took, std::chrono::seconds(10)) << "the program waited on its input after the output failed";
}

// What a shell user types: the cracked key decodes the file back.
TEST(CliBinary, CrackedKeyDecodesThroughTheShell) {
    TempDir dir;
    const std::string plain = Prose();
    WriteWhole(dir / "coded.txt", Encoded(plain, "SHELL"));
    const std::string command = "cd '" + dir.path().string() + "' && q='" QUIBEX_CLI_PATH
                                "' && \"$q\" decode --key \"$(\"$q\" crack coded.txt)\" coded.txt > plain.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(ReadWhole(dir / "plain.txt") == plain);
}

// Away from the lists beside it, and with none in the working directory, the
// companion reads those of its install (share/quibex beside its bin folder),
// else Debian's own lists in /usr/share/dict.
TEST(CliBinary, ReadsItsInstallsListsThenDebiansWhenNoneLieBesideIt) {
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed lists" : "Debian's lists");
        if (!installed && !fs::exists("/usr/share/dict/french")) GTEST_SKIP() << "no /usr/share/dict/french";
        TempDir dir;
        fs::create_directory(dir / "bin");
        fs::copy_file(QUIBEX_CLI_PATH, dir / "bin" / "quibex-cli");
        WriteWhole(dir / "wfrench.txt", "maison\n");
        WriteWhole(dir / "coded.txt", kShortCoded);
        const fs::path own = dir / "share" / "quibex" / "wfrench.txt";
        if (installed) {
            fs::create_directories(own.parent_path());
            WriteWhole(own, "maison\n");
        }
        const std::string command = "cd '" + dir.path().string() +
                                    "' && bin/quibex-cli crack --verbose --language fr coded.txt > out 2> err";
        ASSERT_EQ(std::system(command.c_str()), 0) << command << ReadWhole(dir / "err");
        EXPECT_EQ(ReadWhole(dir / "out"), "MAISON\n");
        const std::string list = installed ? own.string() : "/usr/share/dict/french";
        EXPECT_NE(ReadWhole(dir / "err").find("quibex-cli: word lists: French " + list + "\n"), std::string::npos)
            << ReadWhole(dir / "err");
    }
}

// Through a pipe (more capitals than are kept, so every chunk path is taken)
// the answer and what --verbose tells are those of the file.
TEST(CliBinary, CrackFromAPipeEqualsFromAFile) {
    TempDir dir;
    WriteWhole(dir / "coded.txt", LongCodedProse("TUBE"));
    const std::string command = "cd '" + dir.path().string() + "' && q='" QUIBEX_CLI_PATH
                                "' && \"$q\" crack --verbose coded.txt > file.out 2> file.err"
                                " && cat coded.txt | \"$q\" crack --verbose > pipe.out 2> pipe.err";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadWhole(dir / "file.out"), "TUBE\n");
    EXPECT_EQ(ReadWhole(dir / "pipe.out"), ReadWhole(dir / "file.out"));
    EXPECT_NE(ReadWhole(dir / "file.err"), "");
    EXPECT_EQ(ReadWhole(dir / "pipe.err"), ReadWhole(dir / "file.err"));
}

// Decoding from a pipe goes through a temporary file: the output is the same
// as from the file, the key on standard error with --verbose.
TEST(CliBinary, CrackAndDecodeFromAPipeEqualsFromAFile) {
    TempDir dir;
    const std::string coded = LongCodedProse("TUBE");
    WriteWhole(dir / "coded.txt", coded);
    const std::string command = "cd '" + dir.path().string() + "' && q='" QUIBEX_CLI_PATH
                                "' && \"$q\" crack --decode coded.txt > file.out"
                                " && cat coded.txt | \"$q\" crack --decode --verbose > pipe.out 2> pipe.err";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(ReadWhole(dir / "file.out") == Decoded(coded, "TUBE"));
    EXPECT_TRUE(ReadWhole(dir / "pipe.out") == ReadWhole(dir / "file.out"));
    EXPECT_NE(ReadWhole(dir / "pipe.err").find("quibex-cli: key: TUBE\n"), std::string::npos);
}

// Streams 128 MiB through a pipe: the program must not hold its input, not
// even crack --decode, which reads it twice.
TEST(CliBinary, LargeInputRunsInBoundedMemory) {
    constexpr std::size_t kTotal = std::size_t{128} << 20;
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string block;
    } cases[] = {
        {"encode", {"encode", "--key", "LEMON"}, MixedText(1 << 20)},
        {"crack and decode", {"crack", "--decode"}, CodedProse("L")},  // one key letter: the repeats stay in step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        const int sink = open("/dev/null", O_WRONLY);
        ASSERT_GE(sink, 0);

        const auto old = std::signal(SIGPIPE, SIG_IGN);  // in case the child dies early
        bool fed = true;
        const ProcessResult run = RunBinary(c.args, fds[0], sink, [&] {
            close(fds[0]);
            for (std::size_t sent = 0; sent < kTotal && fed; sent += c.block.size()) {
                for (std::size_t off = 0; off < c.block.size() && fed;) {
                    const ssize_t n = write(fds[1], c.block.data() + off, c.block.size() - off);
                    if (n <= 0) fed = false; else off += static_cast<std::size_t>(n);
                }
            }
            close(fds[1]);
        });
        std::signal(SIGPIPE, old);
        close(sink);

        EXPECT_TRUE(fed);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_LT(run.max_rss_kib, 64 * 1024) << "resident set grew with the input";
    }
}

#endif  // _WIN32

}  // namespace
