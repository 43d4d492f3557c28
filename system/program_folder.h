// The folder of the running program, where its data files lie beside it, and
// how a name is put inside a folder.
#pragma once

#include <string>
#include <string_view>

namespace quibex_system {

// The folder of this program's executable, without a trailing separator, in
// the encoding of the program's file names (UTF-8 on Windows, from the
// executable's Unicode name, however long; the bytes of the name elsewhere);
// empty when the system does not tell.
std::string ProgramFolder();

// Where an installed program's data lie: PREFIX/share/quibex when the program
// is PREFIX/bin/quibex-cli, found from the program's own folder so that the
// install can be moved as a whole. Empty on Windows, where the data lie beside
// the program, and when the program's folder is not known.
std::string InstalledDataFolder();

// The folder where the system keeps its word lists (/usr/share/dict, where
// Debian's word list packages put theirs); empty where there is none (Windows).
std::string SystemWordFolder();

// `name` inside `folder`, joined by the system's separator.
std::string InFolder(std::string_view folder, std::string_view name);

}  // namespace quibex_system
