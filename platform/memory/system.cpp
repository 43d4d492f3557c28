#include "codepage/cp1252.h"
#include "platform/memory/state.h"
#include "platform/system.h"

namespace vcl {

std::string AnsiUpperCase(std::string_view text) { return UpperCase1252(text); }

bool FileExists(std::string_view name) { return memory::Memory().files.count(std::string(name)) != 0; }

void MessageBeep(unsigned type) { memory::Record("beep:" + std::to_string(type)); }

void StartExplorer(std::string_view argument) { memory::Record("explorer:" + std::string(argument)); }

}  // namespace vcl
