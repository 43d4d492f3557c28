// The folder of the running program, where its data files lie beside it.
#pragma once

#include <string>

namespace quibex_cli {

// The folder of this program's executable, without a trailing separator;
// empty when the system does not tell.
std::string ProgramFolder();

}  // namespace quibex_cli
