// Chooses the path of the transforms once, at the first call, from what the
// processor reports (CPUID) and what the operating system saves on a context
// switch (XGETBV): a processor with AVX under a system that does not save the
// wider registers must not take the AVX paths. <cpuid.h> and XGETBV directly
// rather than the compiler's processor-model built-ins, so that the test is the
// same in every build, the Windows ones included.
#include "cipher/cipher_dispatch.h"

#include <cpuid.h>

#include <atomic>
#include <cstdint>

namespace cipher_detail {

namespace {

struct Cpu {
    bool ssse3 = false;   // with POPCNT
    bool avx2 = false;    // with POPCNT, and the YMM registers saved by the system
    bool avx512 = false;  // F, BW and VBMI2, and the opmask and ZMM registers saved
};

std::uint64_t SavedRegisters() {
    std::uint32_t low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return static_cast<std::uint64_t>(high) << 32 | low;
}

Cpu Probe() {
    Cpu cpu;
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return cpu;
    const bool popcnt = (c & bit_POPCNT) != 0;
    cpu.ssse3 = popcnt && (c & bit_SSSE3) != 0;
    if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return cpu;
    const std::uint64_t saved = SavedRegisters();
    constexpr std::uint64_t kSseYmm = 0x6, kOpmaskZmm = 0xE0;
    if ((saved & kSseYmm) != kSseYmm || __get_cpuid_max(0, nullptr) < 7) return cpu;
    __cpuid_count(7, 0, a, b, c, d);
    cpu.avx2 = popcnt && (b & bit_AVX2) != 0;
    cpu.avx512 = cpu.avx2 && (saved & kOpmaskZmm) == kOpmaskZmm && (b & bit_AVX512F) != 0 &&
                 (b & bit_AVX512BW) != 0 && (c & bit_AVX512VBMI2) != 0;
    return cpu;
}

const Cpu& Processor() {
    static const Cpu cpu = Probe();
    return cpu;
}

struct Entry {
    const char* name;
    const PathFunctions* functions;
};

const Entry kEntries[] = {
    {"sse2", &kSse2Path},
    {"ssse3", &kSsse3Path},
    {"avx2", &kAvx2Path},
    {"avx512", &kAvx512Path},
};

const Entry& EntryOf(CipherPath path) { return kEntries[static_cast<int>(path)]; }

CipherPath Fastest() {
    CipherPath best = CipherPath::Sse2;
    for (CipherPath path : kCipherPaths)
        if (CipherPathAvailable(path)) best = path;
    return best;
}

std::atomic<CipherPath>& Active() {
    static std::atomic<CipherPath> active{Fastest()};
    return active;
}

}  // namespace

PathTransform ChosenTransform(bool encode) {
    const PathFunctions& functions = *EntryOf(Active().load(std::memory_order_relaxed)).functions;
    return encode ? functions.encode : functions.decode;
}

}  // namespace cipher_detail

const char* CipherPathName(CipherPath path) { return cipher_detail::EntryOf(path).name; }

bool CipherPathAvailable(CipherPath path) {
    const cipher_detail::Cpu& cpu = cipher_detail::Processor();
    switch (path) {
        case CipherPath::Sse2: return true;
        case CipherPath::Ssse3: return cpu.ssse3;
        case CipherPath::Avx2: return cpu.avx2;
        case CipherPath::Avx512: return cpu.avx512;
    }
    return false;
}

CipherPath ActiveCipherPath() { return cipher_detail::Active().load(std::memory_order_relaxed); }

bool ForceCipherPath(CipherPath path) {
    if (!CipherPathAvailable(path)) return false;
    cipher_detail::Active().store(path, std::memory_order_relaxed);
    return true;
}
