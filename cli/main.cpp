// quibex-cli entry point: sets up the standard streams, then runs the command.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/cli_core.h"

int main(int argc, char** argv) {
#ifdef _WIN32
    // Byte for byte: no CR/LF translation and no end of input at Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#else
    // A closed pipe must show up as a write error (EPIPE), not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = quibex_cli::RunCli(args, stdin, stdout, stderr);
    if (status != quibex_cli::kExitOk) return status;

    // RunCli has flushed; closing can still report a late write failure.
    errno = 0;
    if (std::fclose(stdout) != 0) {
        std::fprintf(stderr, "quibex-cli: standard output: %s\n", std::strerror(errno != 0 ? errno : EIO));
        return quibex_cli::kExitIo;
    }
    return quibex_cli::kExitOk;
}
