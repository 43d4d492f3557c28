// quibex-cli encode beside `dd bs=64K` and `cat` of the same file, as whole
// processes in one run: 64 MiB of upper-cased prose, 1 KiB of it and a single
// byte, read from tmpfs and written to a file on tmpfs or to a pipe that this
// program drains. Each round starts the three commands in turn (in an order
// that rotates from round to round); a ratio is taken within each round, and
// the table gives the medians.
//     bench_cli [QUIBEX_CLI]   (the quibex-cli of this build when not given)
#include "bench/bench_texts.h"
#include "cipher/cipher.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLarge = std::size_t{64} << 20;
constexpr const char* kKey = "LEMON";

enum class Sink { File, Pipe };

struct Command {
    const char* name;
    std::vector<std::string> argv;
};

// Runs argv with standard output to `out_path` (Sink::File) or to a pipe read
// here until its end; returns the wall time in seconds, or a negative value
// when the command could not be started or did not exit 0.
double Run(const std::vector<std::string>& argv, Sink sink, const std::string& out_path) {
    int out_fd = -1, pipe_fds[2] = {-1, -1};
    if (sink == Sink::File) {
        out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    } else if (pipe(pipe_fds) == 0) {
        out_fd = pipe_fds[1];
        fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
    }
    if (out_fd < 0) return -1;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    std::vector<char*> args;
    std::vector<std::string> storage = argv;
    for (std::string& a : storage) args.push_back(a.data());
    args.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out_fd);
    if (sink == Sink::Pipe) {
        static char drain[1 << 16];
        if (spawned == 0)
            while (read(pipe_fds[0], drain, sizeof drain) > 0) {
            }
        close(pipe_fds[0]);
    }
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteWhole(const std::string& path, const char* data, std::size_t n) {
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(n));
}

// tmpfs where there is one, so that the figures are those of the programs and
// not of a disk.
fs::path ScratchDirectory() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "quibex-bench-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

struct Input {
    const char* label;
    std::string path;
    int rounds;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string cli = argc > 1 ? argv[1] : QUIBEX_CLI_PATH;
    const fs::path dir = ScratchDirectory();
    if (dir.empty()) {
        std::fprintf(stderr, "bench_cli: cannot make a scratch directory: %s\n", std::strerror(errno));
        return 1;
    }
    const std::unique_ptr<char[]> prose =
        bench_texts::CapitalsProse(bench_texts::FrenchLike(kLarge).get(), kLarge);
    const Input inputs[] = {
        {"64MiB prose", (dir / "prose-64MiB").string(), 15},
        {"1KiB prose", (dir / "prose-1KiB").string(), 101},
        {"1 byte", (dir / "prose-1B").string(), 101},
    };
    WriteWhole(inputs[0].path, prose.get(), kLarge);
    WriteWhole(inputs[1].path, prose.get(), 1024);
    WriteWhole(inputs[2].path, prose.get(), 1);
    const std::string out_path = (dir / "out").string();

    // The command's output is checked once, against the cipher in this process.
    std::string expected(prose.get(), kLarge);
    CoderTexte(expected.data(), expected.size(), kKey);
    if (Run({cli, "encode", "--key", kKey, inputs[0].path}, Sink::File, out_path) < 0 ||
        ReadWhole(out_path) != expected) {
        std::fprintf(stderr, "bench_cli: %s did not encode the prose right\n", cli.c_str());
        fs::remove_all(dir);
        return 1;
    }

    std::printf("\nquibex-cli encode beside dd bs=64K and cat, whole processes, from tmpfs\n"
                "(wall time: median of the rounds; ratios: median of each round's ratio)\n");
    std::printf("%-13s %-10s %9s %9s %9s %8s %8s\n", "input", "output", "cli ms", "dd ms", "cat ms", "cli/dd",
                "cli/cat");
    int failures = 0;
    for (const Input& input : inputs) {
        const Command commands[] = {
            {"cli", {cli, "encode", "--key", kKey, input.path}},
            {"dd", {"dd", "if=" + input.path, "bs=64K", "status=none"}},
            {"cat", {"cat", input.path}},
        };
        for (Sink sink : {Sink::File, Sink::Pipe}) {
            std::vector<double> times[3], to_dd, to_cat;
            for (int round = 0; round < input.rounds; ++round) {
                double t[3];
                for (int i = 0; i < 3; ++i) {
                    const int which = (round + i) % 3;
                    t[which] = Run(commands[which].argv, sink, out_path);
                }
                if (t[0] < 0 || t[1] < 0 || t[2] < 0) {
                    ++failures;
                    continue;
                }
                for (int i = 0; i < 3; ++i) times[i].push_back(t[i]);
                to_dd.push_back(t[0] / t[1]);
                to_cat.push_back(t[0] / t[2]);
            }
            if (to_dd.empty()) continue;
            std::printf("%-13s %-10s %9.2f %9.2f %9.2f %8.2f %8.2f\n", input.label,
                        sink == Sink::File ? "tmpfs file" : "pipe", 1000 * Median(times[0]), 1000 * Median(times[1]),
                        1000 * Median(times[2]), Median(to_dd), Median(to_cat));
        }
    }
    fs::remove_all(dir);
    if (failures != 0) {
        std::fprintf(stderr, "bench_cli: %d rounds left out: a command could not start or failed\n", failures);
        return 1;
    }
    return 0;
}
