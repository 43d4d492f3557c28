#include "cli/console_output.h"

namespace quibex_cli {

bool WriteText(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace quibex_cli
