#include "system/files.h"

namespace quibex_system {

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

}  // namespace quibex_system
