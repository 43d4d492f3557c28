// The transform of the path chosen for this processor (see cipher_paths.h).
#pragma once

#include "cipher/cipher_blocks.h"
#include "cipher/cipher_paths.h"

namespace cipher_detail {

PathTransform ChosenTransform(bool encode);

}  // namespace cipher_detail
