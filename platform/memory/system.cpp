#include "platform/memory/state.h"
#include "platform/system.h"

#include <memory>

namespace vcl {

bool FileExists(std::string_view name) { return memory::Memory().files.count(std::string(name)) != 0; }

std::string ProgramFolder() { return memory::kProgramFolder; }

// A file of programFiles by its name, when the path names the program's folder.
bool MapWholeFile(const std::string& path, std::size_t max_bytes, quibex_system::FileBytes* file) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos || path.compare(0, separator, memory::kProgramFolder) != 0) return false;
    const auto& files = memory::Memory().programFiles;
    const auto found = files.find(path.substr(separator + 1));
    if (found == files.end() || found->second.size() > max_bytes) return false;
    auto copy = std::make_shared<const std::string>(found->second);
    file->bytes = *copy;
    file->keeper = std::move(copy);
    return true;
}

void MessageBeep(unsigned type) { memory::Record("beep:" + std::to_string(type)); }

void StartExplorer(std::string_view argument) { memory::Record("explorer:" + std::string(argument)); }

}  // namespace vcl
