#include "system/program_folder.h"

#include <unistd.h>

#include <climits>

namespace quibex_system {

std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof path) return {};
    const std::string exe(path, static_cast<std::size_t>(length));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

std::string InstalledDataFolder() {
    const std::string folder = ProgramFolder();
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || folder == "/") return {};
    return folder.substr(0, slash) + "/share/quibex";
}

std::string SystemWordFolder() { return "/usr/share/dict"; }

std::string InFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    return path += name;
}

}  // namespace quibex_system
