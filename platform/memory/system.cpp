#include "platform/memory/state.h"
#include "platform/system.h"

namespace vcl {

bool FileExists(std::string_view name) { return memory::Memory().files.count(std::string(name)) != 0; }

std::string ProgramFolder() { return memory::kProgramFolder; }

// A file of programFiles by its name, when the path names the program's folder.
bool ReadWholeFile(const std::string& path, std::size_t max_bytes, std::string* text) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos || path.compare(0, separator, memory::kProgramFolder) != 0) return false;
    const auto& files = memory::Memory().programFiles;
    const auto found = files.find(path.substr(separator + 1));
    if (found == files.end() || found->second.size() > max_bytes) return false;
    *text = found->second;
    return true;
}

void MessageBeep(unsigned type) { memory::Record("beep:" + std::to_string(type)); }

void StartExplorer(std::string_view argument) { memory::Record("explorer:" + std::string(argument)); }

}  // namespace vcl
