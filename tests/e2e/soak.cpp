// A long session on the real window: cycles of Coder, Décoder, Copier and
// Coller (of the coded pane), printing the program's working set and private
// bytes after the warm-up, every 1,000 cycles and at the end.
//   soak [CYCLES [BYTES]]   (10,000 cycles of a 4 KiB text by default)
// A cycle costs about 0.15 s under Wine, most of it the panes' edit controls:
// 10,000 of them take about half an hour. Under Wine 8 the program grows by
// about 1 KiB a cycle, whatever the text: Wine keeps that much each time a
// clipboard owner reads its own CF_TEXT back (Copier, then Coller); a bare
// Win32 program doing the same grows alike.
// Exits 1 if the program stops answering or its texts come out wrong; the
// memory figures are for the reader to judge.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cipher/cipher.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/e2e_tools.h"

namespace {

constexpr int kWarmUp = 30;

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void PrintMemory(const char* when, const e2e::MemoryUse& use) {
    std::printf("%-14s working set %10s   private bytes %10s\n", when, e2e::Mebibytes(use.workingSet).c_str(),
                e2e::Mebibytes(use.privateBytes).c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 10000;
    const std::size_t bytes = argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : 4096;
    const std::string plain = e2e::SampleText(bytes);
    std::string coded = plain;
    CoderTexte(coded.data(), coded.size(), "CLE");

    e2e::Quibex q;
    if (!q.Start()) {
        std::fprintf(stderr, "cannot start Quibex: %s\n", q.Error().c_str());
        return 1;
    }
    q.Type("EditCode", "cle");
    if (!e2e::WaitUntil([&] { return e2e::TextOf(q.Control("EditCode")) == "CLE"; }) ||
        !e2e::SetText(q.Control("MemoNormal"), plain)) {
        std::fprintf(stderr, "cannot fill the window\n");
        return 1;
    }

    const auto cycle = [&](int n) {
        for (const char* button : {"BtnCoder", "BtnDecoder", "BtnCopierQuibex", "BtnCollerQuibex"}) q.Click(button);
        if (e2e::DrainWithin(q)) return true;
        std::fprintf(stderr, "cycle %d did not finish\n", n);
        return false;
    };
    for (int n = 0; n < kWarmUp; ++n)
        if (!cycle(n)) return 1;
    const auto start = e2e::MemoryOf(q.Process());
    if (!start) {
        std::fprintf(stderr, "cannot read the program's memory (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("%d cycles of Coder, Decoder, Copier, Coller on %zu bytes, after %d to warm up\n", cycles,
                plain.size(), kWarmUp);
    PrintMemory("start", *start);

    LARGE_INTEGER begin, now;
    QueryPerformanceCounter(&begin);
    for (int n = 1; n <= cycles; ++n) {
        if (!cycle(n)) return 1;
        if (n % 1000 == 0 && n < cycles) {
            QueryPerformanceCounter(&now);
            char when[32];
            std::snprintf(when, sizeof when, "%6d, %5.0f s", n, Seconds(begin, now));
            if (const auto use = e2e::MemoryOf(q.Process())) PrintMemory(when, *use);
        }
    }
    QueryPerformanceCounter(&now);
    const auto end = e2e::MemoryOf(q.Process());
    if (end) PrintMemory("end", *end);
    const double seconds = Seconds(begin, now);
    std::printf("%.1f s, %.2f ms a cycle\n", seconds, 1000.0 * seconds / cycles);
    if (end)
        std::printf("growth: working set %+.2f MiB, private bytes %+.2f MiB\n",
                    (static_cast<double>(end->workingSet) - static_cast<double>(start->workingSet)) / 1048576.0,
                    (static_cast<double>(end->privateBytes) - static_cast<double>(start->privateBytes)) / 1048576.0);

    const bool right = e2e::TextOf(q.Control("MemoNormal")) == plain && e2e::TextOf(q.Control("MemoQuibex")) == coded;
    if (!right) std::fprintf(stderr, "the panes do not hold the expected texts at the end\n");
    return right ? 0 : 1;
}
