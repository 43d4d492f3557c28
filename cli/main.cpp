// quibex-cli entry point: sets up the standard streams, then runs the command.
// On Windows the arguments come in UTF-16 (wmain) and go on as UTF-8, so that
// no character of a file name or a key is lost to the ANSI code page.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "codepage/utf8.h"
#endif

#include "cli/cli_core.h"

namespace {

int Run(const std::vector<std::string>& arguments) {
#ifdef _WIN32
    // Byte for byte: no CR/LF translation and no end of input at Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#else
    // A closed pipe must show up as a write error (EPIPE), not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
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

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(Utf16ToUtf8(argv[i]));
    return Run(arguments);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)); }
#endif
