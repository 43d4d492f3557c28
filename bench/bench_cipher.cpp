// Throughput of the cipher beside memcpy of the same size, for text made of
// capitals only, for French-like text (mostly lower case, a few capitals, cp1252
// accents, punctuation, CR LF lines), for the same text without capitals
// (nothing to change) and upper-cased (capitals between spaces and
// punctuation, accented capitals), the way people who use the cipher write.
// Each instruction-set path this machine can run is measured, and the
// byte-at-a-time reference as the baseline.
//
// The processors of these machines are shared, and their pace swings by a
// fifth from one second to the next, so each row is measured in rounds: a
// round copies the row's slices with memcpy, then passes them through every
// transform in turn, each timed on its own. A ratio is taken within each round
// (memcpy's time / the transform's), and the table gives the median of a row's
// rounds: the two sides of a ratio are measured within milliseconds of each
// other.
//     bench_cipher [ROW]   (only the rows whose label contains ROW)

#include "cipher/cipher.h"
#include "cipher/cipher_paths.h"
#include "cipher/cipher_scalar.h"
#include "bench/bench_texts.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;
constexpr std::size_t kPool = 64 * kMiB;
// Prose is taken from this many different slices in turn, so the branch
// predictor cannot learn where the capitals of one buffer are. A 64 MiB buffer
// is far beyond anything it could learn, so it is used alone.
constexpr std::size_t kSlices = 8;

enum class Kind { Capitals, Mixed, Lower, CapitalsProse };

struct Texts {
    std::unique_ptr<char[]> capitals = bench_texts::Capitals(kPool);
    std::unique_ptr<char[]> mixed = bench_texts::FrenchLike(kPool);
    std::unique_ptr<char[]> lower = bench_texts::WithoutCapitals(mixed.get(), kPool);
    std::unique_ptr<char[]> prose = bench_texts::CapitalsProse(mixed.get(), kPool);
    std::unique_ptr<char[]> copyTarget{new char[kPool]};
    std::string key5 = "LEMON";
    std::string key1000;
    Texts() {
        std::memset(copyTarget.get(), 0, kPool);  // fault the pages in before timing
        bench_texts::Rng rng{42};
        for (int i = 0; i < 1000; ++i) key1000 += static_cast<char>('A' + rng.Below(26));
    }
};

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Capitals: return "capitals";
        case Kind::Mixed: return "mixed";
        case Kind::Lower: return "lower";
        case Kind::CapitalsProse: return "prose";
    }
    return "";
}

// The slices a row works through: the same for memcpy and every transform.
std::vector<char*> Slices(Texts& texts, Kind kind, std::size_t size) {
    char* pool = kind == Kind::Capitals ? texts.capitals.get()
                 : kind == Kind::Mixed  ? texts.mixed.get()
                 : kind == Kind::Lower  ? texts.lower.get()
                                        : texts.prose.get();
    const std::size_t count = kind == Kind::Capitals ? 1 : std::min(kSlices, kPool / size);
    std::vector<char*> slices;
    for (std::size_t i = 0; i < count; ++i) slices.push_back(pool + i * size);
    return slices;
}

void CoderScalaire(char* t, std::size_t n, std::string_view k) { CoderTexteScalaire(t, n, k, 0); }
void DecoderScalaire(char* t, std::size_t n, std::string_view k) { DecoderTexteScalaire(t, n, k, 0); }

// A column of the table: a transform, and for CoderTexte / DecoderTexte the
// path they are made to take.
struct Op {
    std::string head;
    void (*fn)(char*, std::size_t, std::string_view);
    CipherPath path;
};

std::vector<Op> Ops() {
    std::vector<Op> ops = {{"scalar C", &CoderScalaire, CipherPath::Sse2},
                           {"scalar D", &DecoderScalaire, CipherPath::Sse2}};
    for (CipherPath path : kCipherPaths) {
        if (!CipherPathAvailable(path)) continue;
        ops.push_back({std::string("C ") + CipherPathName(path), &CoderTexte, path});
        ops.push_back({std::string("D ") + CipherPathName(path), &DecoderTexte, path});
    }
    return ops;
}

std::string SizeName(std::size_t size) {
    return size >= kMiB ? std::to_string(size / kMiB) + "MiB" : std::to_string(size / kKiB) + "KiB";
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Keeps the compiler from dropping a copy whose target nothing reads.
void Touch(char* p) { __asm__ volatile("" : : "r"(p) : "memory"); }

// The rounds of one row, at least kMinRounds and until `budget` seconds have
// gone. Within a round each column makes passes over the slices for at least
// kWarm seconds (and kMinPasses passes) and keeps its fastest: memory gets
// faster after some milliseconds of steady copying (up to a third here), and a
// copy timed once would be slower than one in a loop of copies.
// Prints the row: memcpy's median pace, then each column's median ratio.
void MeasureRow(const std::string& label, Texts& texts, Kind kind, std::size_t size, const std::string& key,
                const std::vector<Op>& ops, double budget) {
    constexpr int kMinRounds = 5;
    constexpr int kMinPasses = 3;
    constexpr double kWarm = 0.02;
    const std::vector<char*> slices = Slices(texts, kind, size);
    const double bytes = static_cast<double>(size * slices.size());
    const auto fastest = [&](auto&& pass) {
        double best = 1e30;
        const double start = Seconds();
        for (int i = 0; i < kMinPasses || Seconds() - start < kWarm; ++i) {
            const double t0 = Seconds();
            pass();
            best = std::min(best, Seconds() - t0);
        }
        return best;
    };
    std::vector<double> copyPace;
    std::vector<std::vector<double>> ratios(ops.size());
    const double start = Seconds();
    for (int round = 0; round < kMinRounds || Seconds() - start < budget; ++round) {
        const double copy = fastest([&] {
            for (char* slice : slices) {
                std::memcpy(texts.copyTarget.get(), slice, size);
                Touch(texts.copyTarget.get());
            }
        });
        copyPace.push_back(bytes / copy / 1e9);
        for (std::size_t i = 0; i < ops.size(); ++i) {
            ForceCipherPath(ops[i].path);
            const double t = fastest([&] {
                for (char* slice : slices) {
                    ops[i].fn(slice, size, key);  // in place: capitals stay capitals
                    Touch(slice);
                }
            });
            ratios[i].push_back(copy / t);
        }
    }
    std::printf("%-24s %8.1f", label.c_str(), Median(copyPace));
    for (const std::vector<double>& r : ratios) std::printf(" %9.3f", Median(r));
    std::printf("   (%zu rounds)\n", ratios[0].size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    Texts texts;  // built before any timing
    const std::vector<Op> ops = Ops();
    const CipherPath chosen = ActiveCipherPath();
    std::printf("Paths this processor can take: ");
    for (CipherPath path : kCipherPaths)
        if (CipherPathAvailable(path)) std::printf("%s ", CipherPathName(path));
    std::printf("(chosen by default: %s)\n\n", CipherPathName(chosen));
    std::printf("Throughput of each transform / throughput of memcpy of the same slices, in the same round;\n"
                "median of the rounds (scalar C, D: the byte-at-a-time reference; C, D path: CoderTexte,\n"
                "DecoderTexte made to take that path). memcpy: its own median pace, in GB/s.\n");
    std::printf("%-24s %8s", "text, key, size", "memcpy");
    for (const Op& op : ops) std::printf(" %9s", op.head.c_str());
    std::printf("\n");

    struct RowSet {
        std::size_t size;
        std::vector<Kind> kinds;
    };
    const RowSet rows[] = {
        {64 * kKiB, {Kind::Capitals, Kind::Mixed}},
        {1 * kMiB, {Kind::Capitals, Kind::Mixed, Kind::Lower, Kind::CapitalsProse}},
        {64 * kMiB, {Kind::Capitals, Kind::Mixed, Kind::CapitalsProse}},
    };
    for (const RowSet& set : rows)
        for (Kind kind : set.kinds)
            for (const std::string* key : {&texts.key5, &texts.key1000}) {
                const std::string label = std::string(KindName(kind)) + " key" + std::to_string(key->size()) + " " +
                                          SizeName(set.size);
                if (label.find(only) == std::string::npos) continue;
                MeasureRow(label, texts, kind, set.size, *key, ops, set.size == 64 * kMiB ? 2.0 : 1.0);
            }
    ForceCipherPath(chosen);
    return 0;
}
