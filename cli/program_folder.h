// The folder of the running program, where its data files lie beside it.
#pragma once

#include <string>

namespace quibex_cli {

// The folder of this program's executable, without a trailing separator, in
// the encoding of the program's file names (UTF-8 on Windows; the bytes of
// the name elsewhere); empty when the system does not tell.
std::string ProgramFolder();

}  // namespace quibex_cli
