#include "codepage/utf8.h"
#include "platform/memory/state.h"
#include "platform/system.h"

namespace vcl {

std::string AnsiUpperCase(std::string_view text) { return UpperCaseUtf8(text); }

bool FileExists(std::string_view name) { return memory::Memory().files.count(std::string(name)) != 0; }

bool ReadProgramFile(std::string_view name, std::size_t max_bytes, std::string* text) {
    const auto& files = memory::Memory().programFiles;
    const auto found = files.find(std::string(name));
    if (found == files.end() || found->second.size() > max_bytes) return false;
    *text = found->second;
    return true;
}

void MessageBeep(unsigned type) { memory::Record("beep:" + std::to_string(type)); }

void StartExplorer(std::string_view argument) { memory::Record("explorer:" + std::string(argument)); }

}  // namespace vcl
