#include "system/files.h"

#include "codepage/utf8.h"

namespace quibex_system {

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return _wfopen(Utf8ToUtf16(path).c_str(), Utf8ToUtf16(mode).c_str());
}

}  // namespace quibex_system
