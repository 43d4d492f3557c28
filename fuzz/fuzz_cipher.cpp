// libFuzzer target for the cipher: every instruction-set path this processor
// can take must match the byte-at-a-time reference, decoding must undo
// encoding, only capitals may change, and nothing past the n text bytes or the
// key's end may be read or written. Text and key sit in heap buffers of exactly
// their size, so AddressSanitizer reports any access beyond them, even one that
// would stay inside the same page. At exit it prints how many inputs each path
// checked, and which paths this processor lacks.
//
// QUIBEX_FUZZ_PATH=<name> (sse2, ssse3...) checks that one path only, so that a
// long run gives each path all its inputs and its own coverage; a path this
// processor lacks ends the run at once with exit code 69.
//
// Input layout: [key length: 2 bytes][cursor: 1][flags: 1][split: 2][key: length][text: rest]
// Flag bit 1 counts the cursor back from the key's end, so that the letters
// wrap to the key's start within the first blocks.

#include "cipher/cipher.h"
#include "cipher/cipher_paths.h"
#include "cipher/cipher_scalar.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxKey = 1100;
constexpr std::size_t kGuard = 32;
constexpr unsigned char kGuardByte = 0xA5;

bool IsCapital(unsigned char c) { return c >= 0x41 && c <= 0x5A; }

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_cipher: %s\n", what);
    std::abort();
}

std::unique_ptr<char[]> Copy(const char* bytes, std::size_t n) {
    std::unique_ptr<char[]> out(new char[n]);
    if (n != 0) std::memcpy(out.get(), bytes, n);
    return out;
}

bool Same(const char* a, const char* b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

constexpr std::size_t kPathCount = std::size(kCipherPaths);
std::size_t checkedInputs[kPathCount];
bool checkedPaths[kPathCount];  // the paths this run checks
constexpr int kPathLacking = 69;  // EX_UNAVAILABLE; libFuzzer takes 77 for a crash, 70 for a timeout

void ReportPaths() {
    std::string ran, lacking;
    for (std::size_t i = 0; i < kPathCount; ++i) {
        const std::string name = CipherPathName(kCipherPaths[i]);
        if (!CipherPathAvailable(kCipherPaths[i]))
            lacking += " " + name;
        else if (checkedPaths[i])
            ran += " " + name + " " + std::to_string(checkedInputs[i]);
    }
    std::printf("fuzz_cipher: inputs checked per path:%s; not on this processor:%s\n", ran.c_str(),
                lacking.empty() ? " none" : lacking.c_str());
}

// All the checks, on the path now forced.
void CheckPath(const char* plain, std::size_t n, std::string_view key, std::size_t start, std::size_t splitSeed);

// Every available path, or the one QUIBEX_FUZZ_PATH names.
void ChoosePaths() {
    const char* variable = std::getenv("QUIBEX_FUZZ_PATH");
    const std::string_view only = variable ? variable : "";
    bool known = only.empty();
    for (std::size_t i = 0; i < kPathCount; ++i) {
        const bool wanted = only.empty() || only == CipherPathName(kCipherPaths[i]);
        known = known || wanted;
        checkedPaths[i] = wanted && CipherPathAvailable(kCipherPaths[i]);
        if (wanted && !only.empty() && !checkedPaths[i]) {
            std::printf("fuzz_cipher: path %s not on this processor\n", variable);
            std::exit(kPathLacking);
        }
    }
    if (!known) {
        std::fprintf(stderr, "fuzz_cipher: QUIBEX_FUZZ_PATH=%s names no path\n", variable);
        std::exit(2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ChoosePaths();
    std::atexit(ReportPaths);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    const std::size_t m = 1 + (static_cast<std::size_t>(data[0] | data[1] << 8) % kMaxKey);
    const std::uint8_t cursorByte = data[2];
    const std::uint8_t flags = data[3];
    const std::size_t splitSeed = static_cast<std::size_t>(data[4] | data[5] << 8);
    data += 6;
    size -= 6;

    // The key takes as many input bytes as it needs (cycling if the input is
    // short) and is made acceptable by mapping each byte to a capital.
    std::unique_ptr<char[]> keyBytes(new char[m]);
    for (std::size_t i = 0; i < m; ++i)
        keyBytes[i] = static_cast<char>('A' + (size != 0 ? data[i % size] : i) % 26);
    const std::size_t used = m < size ? m : size;
    data += used;
    size -= used;
    const std::string_view key(keyBytes.get(), m);
    Check(CheckKey(key).kind == KeyVerdict::Accepted, "derived key refused");
    const std::size_t start = flags & 2 ? m - 1 - cursorByte % m : cursorByte % m;

    // With flag bit 0 most bytes become capitals (15 in 16, or 3 in 4 with bit 2,
    // as in upper-case prose), so that blocks of capitals only and capitals
    // broken by other bytes turn up often.
    const std::size_t n = size;
    const unsigned capitalsBelow = flags & 4 ? 0xC0 : 0xF0;
    std::unique_ptr<char[]> plain(new char[n]);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        plain[i] = static_cast<char>((flags & 1) && b < capitalsBelow ? 'A' + b % 26 : b);
    }

    for (std::size_t i = 0; i < kPathCount; ++i) {
        if (!checkedPaths[i] || !ForceCipherPath(kCipherPaths[i])) continue;
        CheckPath(plain.get(), n, key, start, splitSeed);
        ++checkedInputs[i];
    }
    return 0;
}

namespace {

void CheckPath(const char* plain, std::size_t n, std::string_view key, std::size_t start, std::size_t splitSeed) {
    const std::size_t m = key.size();
    for (bool encode : {true, false}) {
        const auto fast = encode ? &CoderTexteDepuis : &DecoderTexteDepuis;
        const auto reference = encode ? &CoderTexteScalaire : &DecoderTexteScalaire;
        const auto inverse = encode ? &DecoderTexteDepuis : &CoderTexteDepuis;

        std::unique_ptr<char[]> text = Copy(plain, n);
        std::unique_ptr<char[]> expected = Copy(plain, n);
        const std::size_t end = fast(text.get(), n, key, start);
        Check(end == reference(expected.get(), n, key, start), "cursor differs from reference");
        Check(end < m, "cursor out of range");
        Check(Same(text.get(), expected.get(), n), "text differs from reference");
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char before = static_cast<unsigned char>(plain[i]);
            const unsigned char after = static_cast<unsigned char>(text[i]);
            Check(IsCapital(before) ? IsCapital(after) : before == after, "byte outside A..Z changed");
        }

        // The whole-buffer call is the same as resuming at the first key letter.
        if (start == 0) {
            std::unique_ptr<char[]> whole = Copy(plain, n);
            if (encode)
                CoderTexte(whole.get(), n, key);
            else
                DecoderTexte(whole.get(), n, key);
            Check(Same(whole.get(), expected.get(), n), "whole call differs from cursor 0");
        }

        Check(inverse(text.get(), n, key, start) == end, "inverse cursor differs");
        Check(Same(text.get(), plain, n), "inverse does not restore the text");

        // Two pieces, the second resuming at the cursor the first returned.
        const std::size_t split = n == 0 ? 0 : splitSeed % (n + 1);
        std::unique_ptr<char[]> first = Copy(plain, split);
        std::unique_ptr<char[]> second = Copy(plain + split, n - split);
        const std::size_t middle = fast(first.get(), split, key, start);
        Check(fast(second.get(), n - split, key, middle) == end, "chunked cursor differs");
        Check(Same(first.get(), expected.get(), split) && Same(second.get(), expected.get() + split, n - split),
              "chunked text differs");

        // A bounded length inside a larger buffer: the bytes after n stay as they were.
        std::unique_ptr<char[]> guarded(new char[n + kGuard]);
        std::memcpy(guarded.get(), plain, n);
        std::memset(guarded.get() + n, kGuardByte, kGuard);
        fast(guarded.get(), n, key, start);
        Check(Same(guarded.get(), expected.get(), n), "guarded text differs");
        for (std::size_t i = 0; i < kGuard; ++i)
            Check(static_cast<unsigned char>(guarded[n + i]) == kGuardByte, "byte past n written");
    }
}

}  // namespace
