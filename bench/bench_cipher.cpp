// Throughput of the cipher beside memcpy of the same size, in one run, for text
// made of capitals only, for French-like text (mostly lower case, a few
// capitals, cp1252 accents, punctuation, CR LF lines), for the same text
// without capitals (nothing to change) and upper-cased (capitals between spaces
// and punctuation, accented capitals), the way people who use the cipher write.
// Each instruction-set path this machine can run is measured, and the
// byte-at-a-time reference as the baseline. At the end a table gives each
// transform's throughput as a fraction of memcpy's.

#include "cipher/cipher.h"
#include "cipher/cipher_paths.h"
#include "cipher/cipher_scalar.h"
#include "bench/bench_texts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>  // isatty: colours only on a terminal

namespace {

using bench_texts::Capitals;
using bench_texts::CapitalsProse;
using bench_texts::FrenchLike;
using bench_texts::Rng;
using bench_texts::WithoutCapitals;

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;
constexpr std::size_t kSizes[] = {64 * kKiB, 1 * kMiB, 64 * kMiB};
constexpr std::size_t kPool = 64 * kMiB;
// Prose is taken from this many different slices in turn, so the branch
// predictor cannot learn where the capitals of one buffer are. A 64 MiB buffer
// is far beyond anything it could learn, so it is used alone.
constexpr std::size_t kSlices = 8;

enum class Kind { Capitals, Mixed, Lower, CapitalsProse };

struct Texts {
    std::unique_ptr<char[]> capitals = Capitals(kPool);
    std::unique_ptr<char[]> mixed = FrenchLike(kPool);
    std::unique_ptr<char[]> lower = WithoutCapitals(mixed.get(), kPool);
    std::unique_ptr<char[]> prose = CapitalsProse(mixed.get(), kPool);
    std::unique_ptr<char[]> copyTarget{new char[kPool]};
    std::string key5 = "LEMON";
    std::string key1000;
    Texts() {
        std::memset(copyTarget.get(), 0, kPool);  // fault the pages in before timing
        Rng rng{42};
        for (int i = 0; i < 1000; ++i) key1000 += static_cast<char>('A' + rng.Below(26));
    }
};

Texts& Data() {
    static Texts texts;
    return texts;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Capitals: return "capitals";
        case Kind::Mixed: return "mixed";
        case Kind::Lower: return "lower";
        case Kind::CapitalsProse: return "prose";
    }
    return "";
}

// The slices a case works through: the same for a transform and its memcpy.
std::vector<char*> Slices(Kind kind, std::size_t size) {
    char* pool = kind == Kind::Capitals ? Data().capitals.get()
                 : kind == Kind::Mixed  ? Data().mixed.get()
                 : kind == Kind::Lower  ? Data().lower.get()
                                        : Data().prose.get();
    const std::size_t count = kind == Kind::Capitals ? 1 : std::min(kSlices, kPool / size);
    std::vector<char*> slices;
    for (std::size_t i = 0; i < count; ++i) slices.push_back(pool + i * size);
    return slices;
}

using Transform = void (*)(char*, std::size_t, std::string_view);

void CoderScalaire(char* t, std::size_t n, std::string_view k) { CoderTexteScalaire(t, n, k, 0); }
void DecoderScalaire(char* t, std::size_t n, std::string_view k) { DecoderTexteScalaire(t, n, k, 0); }

// A column of the final table: a transform, and for CoderTexte / DecoderTexte
// the path they are made to take.
struct Op {
    std::string name;
    Transform fn;
    bool scalar;
    CipherPath path;
};

std::vector<Op> Ops() {
    std::vector<Op> ops = {{"CoderScalaire", &CoderScalaire, true, CipherPath::Sse2},
                           {"DecoderScalaire", &DecoderScalaire, true, CipherPath::Sse2}};
    for (CipherPath path : kCipherPaths) {
        if (!CipherPathAvailable(path)) continue;
        ops.push_back({std::string("Coder-") + CipherPathName(path), &CoderTexte, false, path});
        ops.push_back({std::string("Decoder-") + CipherPathName(path), &DecoderTexte, false, path});
    }
    return ops;
}

// One row of the final table: a text, key and size, the memcpy it is measured
// against and the benchmark of each column.
struct Row {
    std::string label;
    std::string copyName;
    std::vector<std::string> names;
};

std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

std::string SizeName(std::size_t size) {
    return size >= kMiB ? std::to_string(size / kMiB) + "MiB" : std::to_string(size / kKiB) + "KiB";
}

// Each case runs three times and the table keeps the fastest, by thread CPU
// time, so that another program's burst on a shared machine does not decide it.
constexpr int kRepetitions = 3;

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Configure(benchmark::internal::Benchmark* b, std::size_t size, bool scalar) {
    const double minTime = size == 64 * kMiB ? (scalar ? 0.2 : 0.3) : 0.1;
    b->MinTime(minTime)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->ComputeStatistics("min", &Fastest);
}

void RegisterCase(Kind kind, std::size_t size, const std::vector<Op>& ops) {
    const std::string kindName = KindName(kind);
    const std::string copyName = "memcpy/" + kindName + "/" + SizeName(size);
    auto* copy = benchmark::RegisterBenchmark(copyName.c_str(), [size, kind](benchmark::State& state) {
        const std::vector<char*> slices = Slices(kind, size);
        char* target = Data().copyTarget.get();
        std::size_t i = 0;
        for (auto _ : state) {
            std::memcpy(target, slices[i], size);
            benchmark::DoNotOptimize(target);
            benchmark::ClobberMemory();
            if (++i == slices.size()) i = 0;
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    });
    Configure(copy, size, false);

    for (int keyLength : {5, 1000}) {
        Row row{kindName + " key" + std::to_string(keyLength) + " " + SizeName(size), copyName, {}};
        for (const Op& op : ops) {
            const std::string name = op.name + "/" + kindName + "/key" + std::to_string(keyLength) + "/" + SizeName(size);
            row.names.push_back(name);
            const Transform fn = op.fn;
            const CipherPath path = op.path;
            auto* b = benchmark::RegisterBenchmark(name.c_str(), [size, kind, keyLength, fn, path](benchmark::State& state) {
                ForceCipherPath(path);
                const std::vector<char*> slices = Slices(kind, size);
                const std::string_view key = keyLength == 5 ? Data().key5 : Data().key1000;
                std::size_t i = 0;
                for (auto _ : state) {
                    fn(slices[i], size, key);  // in place: capitals stay capitals
                    benchmark::ClobberMemory();
                    if (++i == slices.size()) i = 0;
                }
                state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
            });
            Configure(b, size, op.scalar);
        }
        Rows().push_back(row);
    }
}

void Register(const std::vector<Op>& ops) {
    for (std::size_t size : kSizes)
        for (Kind kind : {Kind::Capitals, Kind::Mixed}) RegisterCase(kind, size, ops);
    RegisterCase(Kind::Lower, 1 * kMiB, ops);
    for (std::size_t size : {1 * kMiB, 64 * kMiB}) RegisterCase(Kind::CapitalsProse, size, ops);
}

// Prints as usual and keeps each benchmark's fastest CPU time per iteration.
class Collector : public benchmark::ConsoleReporter {
public:
    explicit Collector(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, double> time;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                time[run.run_name.function_name] = run.GetAdjustedCPUTime();  // all in the same unit
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatios(const Collector& collector, const std::vector<Op>& ops) {
    std::printf("\nThroughput of each transform / throughput of memcpy of the same size (fastest of %d)\n", kRepetitions);
    std::printf("(scalar C, D: the byte-at-a-time reference; C, D path: CoderTexte, DecoderTexte made to take that path)\n");
    std::printf("%-24s", "text, key, size");
    for (const Op& op : ops) {
        const std::string head = op.scalar ? std::string("scalar ") + op.name[0]
                                           : std::string(1, op.name[0]) + " " + CipherPathName(op.path);
        std::printf(" %9s", head.c_str());
    }
    std::printf("\n");
    for (const Row& row : Rows()) {
        const auto copy = collector.time.find(row.copyName);
        if (copy == collector.time.end()) continue;  // left out by --benchmark_filter
        std::printf("%-24s", row.label.c_str());
        for (const std::string& name : row.names) {
            const auto t = collector.time.find(name);
            if (t == collector.time.end())
                std::printf(" %9s", "-");
            else
                std::printf(" %9.3f", copy->second / t->second);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Data();  // build the texts before any timing
    const std::vector<Op> ops = Ops();
    std::printf("Paths this processor can take: ");
    for (CipherPath path : kCipherPaths)
        if (CipherPathAvailable(path)) std::printf("%s ", CipherPathName(path));
    std::printf("(chosen by default: %s)\n", CipherPathName(ActiveCipherPath()));
    Register(ops);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector(isatty(fileno(stdout)) != 0);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    PrintRatios(collector, ops);
    return 0;
}
