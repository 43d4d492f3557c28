// What the user is told when CheckKey refuses a key: one text for each
// refusal, shown by the window's warning box and written by quibex-cli alike.
#pragma once

#include <string_view>

#include "cipher/cipher.h"

// The message for a refused key, in UTF-8; empty for an accepted key.
std::string_view KeyRefusalMessage(KeyVerdict::Kind kind);
