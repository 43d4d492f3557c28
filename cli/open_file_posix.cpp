#include "cli/open_file.h"

namespace quibex_cli {

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

}  // namespace quibex_cli
