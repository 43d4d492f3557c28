// The instruction-set paths of the transforms in cipher.h. One is chosen once,
// at the first call, as the fastest this processor and its operating system can
// run; every path gives exactly the result of the byte-at-a-time reference.
// Tests, the fuzz target and the benchmark force each path in turn.
#pragma once

enum class CipherPath { Sse2, Ssse3, Avx2, Avx512 };

// Slowest first; Sse2 is always available.
inline constexpr CipherPath kCipherPaths[] = {CipherPath::Sse2, CipherPath::Ssse3, CipherPath::Avx2,
                                              CipherPath::Avx512};

const char* CipherPathName(CipherPath path);

// The processor has the instructions and the operating system saves the
// registers the path uses.
bool CipherPathAvailable(CipherPath path);

CipherPath ActiveCipherPath();

// For tests and benchmarks: every call takes `path` from now on. Returns false,
// and changes nothing, when the path is not available.
bool ForceCipherPath(CipherPath path);
