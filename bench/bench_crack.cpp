// Time of `quibex-cli crack` beside `quibex-cli decode` in one run:
// - on the same 64 MiB file of coded prose (the first file given), through the
//   command-line core with output to /dev/null, each timed three times in
//   turn, the fastest of each counting: crack must take at most twice as long;
// - on short messages of 60 capitals cut from every file given, coded with keys
//   of 1 to 6 letters: the whole process of the built quibex-cli, started for
//   each message, crack beside decode of the same message; the median crack
//   must stay under 0.2 s, and crack listing its 10 likeliest keys within a
//   tenth of it;
// - the same on messages of 20 capitals cut from the files as written, in
//   mixed case, only their capitals coded, with keys of 1 to 5 letters.
//     bench_crack PROSE_FILE...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cipher/cipher.h"
#include "cli/cli_core.h"
#include "codepage/cp1252.h"

namespace {

constexpr std::size_t kSize = std::size_t{64} << 20;
constexpr int kRounds = 3;
constexpr double kAllowedRatio = 2;
constexpr std::string_view kKey = "BENCHMARK";
constexpr std::size_t kMessageCapitals = 60;
constexpr std::size_t kMixedCaseCapitals = 20;
constexpr int kMessages = 25;
constexpr double kAllowedMessageSeconds = 0.2;
constexpr double kAllowedCandidatesRatio = 1.1;

double Seconds(const std::vector<std::string_view>& args) {
    std::FILE* out = std::fopen("/dev/null", "wb");
    std::FILE* err = std::fopen("/dev/null", "wb");
    const auto start = std::chrono::steady_clock::now();
    const int status = quibex_cli::RunCli(args, stdin, out, err);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(out);
    std::fclose(err);
    if (status != 0) std::fprintf(stderr, "bench_crack: %s exited %d\n", std::string(args[0]).c_str(), status);
    return seconds;
}

// The whole run of the built quibex-cli on the file, output to /dev/null.
double ProcessSeconds(const std::vector<std::string>& args) {
    std::vector<std::string> storage{QUIBEX_CLI_PATH};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, QUIBEX_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    // A message that gives no key (exit 1) is timed all the same.
    const bool no_key = args[0] == "crack" && WIFEXITED(status) && WEXITSTATUS(status) == 1;
    if (status != 0 && !no_key) std::fprintf(stderr, "bench_crack: quibex-cli %s exited %d\n", args[0].c_str(), status);
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bytes of `text` from capital number `first` on, up to `capitals` capitals.
std::string Excerpt(const std::string& text, std::size_t first, std::size_t capitals) {
    std::size_t begin = 0, seen = 0;
    for (; begin < text.size() && seen < first; ++begin) seen += text[begin] >= 'A' && text[begin] <= 'Z';
    std::size_t end = begin;
    for (seen = 0; end < text.size() && seen < capitals; ++end) seen += text[end] >= 'A' && text[end] <= 'Z';
    return text.substr(begin, end - begin);
}

// Median whole-process times of crack and decode on short coded messages of
// `capitals` capitals, with keys of 1 to `longest` letters.
bool ShortMessages(const std::vector<std::string>& texts, std::size_t capitals, int longest, const char* what) {
    const std::string path = (std::filesystem::temp_directory_path() / "quibex-bench-message.txt").string();
    std::vector<double> crack, decode, candidates;
    for (int m = 0; m < kMessages; ++m) {
        std::string key(1 + m % longest, 'A');
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<char>('A' + (m * 7 + i * 11) % 26);
        std::string message = Excerpt(texts[m % texts.size()], 400 + 97 * m, capitals);
        CoderTexte(message.data(), message.size(), key);
        std::ofstream(path, std::ios::binary).write(message.data(), static_cast<std::streamsize>(message.size()));
        decode.push_back(ProcessSeconds({"decode", "--key=" + key, path}));
        crack.push_back(ProcessSeconds({"crack", path}));
        candidates.push_back(ProcessSeconds({"crack", "--candidates=10", path}));
    }
    std::remove(path.c_str());
    const double crack_median = Median(crack), decode_median = Median(decode);
    const bool ok = crack_median <= kAllowedMessageSeconds;
    std::printf("%d messages of %zu capitals%s, whole process: decode median %.1f ms, crack median %.1f ms "
                "(slowest %.1f ms), crack / decode = %.1f; crack at most %.0f ms: %s\n",
                kMessages, capitals, what, 1000 * decode_median, 1000 * crack_median,
                1000 * *std::max_element(crack.begin(), crack.end()), crack_median / decode_median,
                1000 * kAllowedMessageSeconds, ok ? "ok" : "TOO SLOW");
    const double ratio = Median(candidates) / crack_median;
    const bool candidates_ok = ratio <= kAllowedCandidatesRatio;
    std::printf("the same, crack --candidates 10: median %.1f ms, / crack = %.2f (at most %.1f): %s\n",
                1000 * Median(candidates), ratio, kAllowedCandidatesRatio, candidates_ok ? "ok" : "TOO SLOW");
    return ok && candidates_ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_crack PROSE_FILE...\n");
        return 2;
    }
    std::vector<std::string> texts, as_written;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        as_written.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
        texts.push_back(UpperCase1252(as_written.back()));
        if (texts.back().empty()) {
            std::fprintf(stderr, "bench_crack: cannot read %s\n", argv[i]);
            return 3;
        }
    }
    const bool capitals_ok = ShortMessages(texts, kMessageCapitals, 6, "");
    const bool mixed_case_ok = ShortMessages(as_written, kMixedCaseCapitals, 5, " in mixed case");
    const bool messages_ok = capitals_ok && mixed_case_ok;
    const std::string& prose = texts[0];
    std::string text;
    text.reserve(kSize + prose.size());
    while (text.size() < kSize) text += prose;
    text.resize(kSize);
    CoderTexte(text.data(), text.size(), kKey);

    const std::string path = (std::filesystem::temp_directory_path() / "quibex-bench-crack.txt").string();
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

    const std::string key_option = "--key=" + std::string(kKey);
    const std::vector<std::string_view> decode = {"decode", key_option, path};
    const std::vector<std::string_view> crack = {"crack", path};
    double decode_best = 1e9, crack_best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        decode_best = std::min(decode_best, Seconds(decode));
        crack_best = std::min(crack_best, Seconds(crack));
    }
    std::remove(path.c_str());

    const double ratio = crack_best / decode_best;
    std::printf("64 MiB of coded prose: decode %.1f ms, crack %.1f ms, crack / decode = %.2f (at most %.0f): %s\n",
                1000 * decode_best, 1000 * crack_best, ratio, kAllowedRatio, ratio <= kAllowedRatio ? "ok" : "TOO SLOW");
    return ratio <= kAllowedRatio && messages_ok ? 0 : 1;
}
