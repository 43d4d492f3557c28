// Time of `quibex-cli crack` beside `quibex-cli decode` on the same 64 MiB
// file of coded prose, in one run: the key recovery must take at most ten
// times as long as decoding. Both go through the command-line core with
// output to /dev/null; each is timed three times, in turn, and the fastest
// of each counts.
//     bench_crack PROSE_FILE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/cipher.h"
#include "cli/cli_core.h"
#include "codepage/cp1252.h"

namespace {

constexpr std::size_t kSize = std::size_t{64} << 20;
constexpr int kRounds = 3;
constexpr double kAllowedRatio = 10;
constexpr std::string_view kKey = "BENCHMARK";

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_crack PROSE_FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string prose = UpperCase1252(std::string(std::istreambuf_iterator<char>(in), {}));
    if (prose.empty()) {
        std::fprintf(stderr, "bench_crack: cannot read %s\n", argv[1]);
        return 3;
    }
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
    return ratio <= kAllowedRatio ? 0 : 1;
}
