#include "analysis/models/mixed_case_null.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/models/boundary_quads.h"
#include "analysis/models/language_models.h"
#include "analysis/models/letter_quads.h"

namespace {

constexpr int kLetters = 26;

// e^(-byte / 16): a window's probability from its byte in the models.
const std::array<double, 256>& WindowProbabilities() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> p{};
        for (int b = 0; b < 256; ++b) p[b] = std::exp(-b / static_cast<double>(kQuadStepsPerNat));
        return p;
    }();
    return table;
}

// ln of the sum over every letter at each coded capital of `cluster` (their
// positions in `symbols`, in order, each within three symbols of the next)
// of the probability of the windows that they touch, ending at first..last:
// a forward sum over the window's capitals, the letters of those that later
// windows still see kept apart.
double LogSumOverCapitals(const unsigned char* quads, std::vector<std::uint8_t>& symbols,
                          const std::vector<std::uint32_t>& cluster, std::size_t first, std::size_t last) {
    const std::array<double, 256>& probability = WindowProbabilities();
    std::vector<std::uint32_t> live;  // positions whose letters index `weight`, the oldest the lowest digit
    std::vector<double> weight{1.0};
    double log_scale = 0;
    std::size_t next = 0;
    // Capitals before the first window, summed from it on.
    while (next < cluster.size() && cluster[next] < first) {
        live.push_back(cluster[next++]);
        weight.assign(weight.size() * kLetters, 1.0);
    }
    for (std::size_t end = first; end <= last; ++end) {
        // A capital that this window no longer holds is summed out.
        while (!live.empty() && live.front() + 3 < end) {
            std::vector<double> summed(weight.size() / kLetters, 0.0);
            for (std::size_t i = 0; i < weight.size(); ++i) summed[i / kLetters] += weight[i];
            weight.swap(summed);
            live.erase(live.begin());
        }
        if (next < cluster.size() && cluster[next] == end) {
            live.push_back(cluster[next++]);
            std::vector<double> grown(weight.size() * kLetters);
            for (std::size_t x = 0; x < kLetters; ++x)
                std::copy(weight.begin(), weight.end(), grown.begin() + static_cast<std::ptrdiff_t>(x * weight.size()));
            weight.swap(grown);
        }
        double top = 0;
        for (std::size_t i = 0; i < weight.size(); ++i) {
            std::size_t digits = i;
            for (const std::uint32_t at : live) {
                symbols[at] = static_cast<std::uint8_t>(digits % kLetters);
                digits /= kLetters;
            }
            weight[i] *= probability[WindowCost(quads, kBoundarySymbols, symbols.data(), end)];
            top = std::max(top, weight[i]);
        }
        for (double& w : weight) w /= top;
        log_scale += std::log(top);
    }
    double sum = 0;
    for (const double w : weight) sum += w;
    return log_scale + std::log(sum);
}

// Runs of capitals within three symbols of one another summed over all
// their letters, at most: the sum of a longer run (an acronym, a word in
// capitals) is dear, and its windows are read as in text in capitals, every
// symbol uniform at the text's shares of boundaries and letters.
constexpr std::size_t kMaxSummedRun = 2;

// -ln P of the text under the language with each coded capital unknown,
// summed over its 26 letters, and uniform: the windows that touch no coded
// capital as they read, and each run of capitals within three symbols of
// one another, whose windows touch no other, summed on its own. A window
// ending at a boundary costs `boundary_nats` in a long run, any other
// `letter_nats`.
double LanguageNull(const QuadText& text, int language, double boundary_nats, double letter_nats) {
    const unsigned char* quads = QuadsOf(text, language);
    std::vector<std::uint8_t> symbols = text.symbols;
    const std::size_t size = symbols.size();
    if (size < 4) return 0;
    std::vector<bool> touched(size, false);
    for (const std::uint32_t at : text.capitals)
        for (std::size_t end = std::max<std::size_t>(at, 3); end <= at + 3 && end < size; ++end) touched[end] = true;
    long long fixed = 0;
    for (std::size_t end = 3; end < size; ++end)
        if (!touched[end]) fixed += WindowCost(quads, kBoundarySymbols, symbols.data(), end);
    double nats = static_cast<double>(fixed) / kQuadStepsPerNat +
                  static_cast<double>(text.capitals.size()) * std::log(static_cast<double>(kLetters));
    for (std::size_t k = 0; k < text.capitals.size();) {
        std::vector<std::uint32_t> cluster{text.capitals[k++]};
        while (k < text.capitals.size() && text.capitals[k] <= cluster.back() + 3) cluster.push_back(text.capitals[k++]);
        const std::size_t first = std::max<std::size_t>(cluster.front(), 3);
        const std::size_t last = std::min<std::size_t>(cluster.back() + 3, size - 1);
        if (first > last) continue;
        if (cluster.size() <= kMaxSummedRun) {
            nats -= LogSumOverCapitals(quads, symbols, cluster, first, last);
            continue;
        }
        nats -= static_cast<double>(cluster.size()) * std::log(double{kLetters});
        for (std::size_t end = first; end <= last; ++end) nats += symbols[end] == kBoundary ? boundary_nats : letter_nats;
    }
    return nats;
}

}  // namespace

double MixedCaseNull(const QuadText& text) {
    // Windows of long runs of capitals are read at the text's shares of
    // boundaries and letters, as in text in capitals.
    std::size_t boundaries = 0;
    std::size_t letters = 0;
    for (std::size_t i = 3; i < text.symbols.size(); ++i) ++(text.symbols[i] == kBoundary ? boundaries : letters);
    const double scored = static_cast<double>(boundaries + letters);
    const double boundary_nats = boundaries > 0 ? -std::log(boundaries / scored) : 0;
    const double letter_nats = letters > 0 ? -std::log(letters / scored / 26) : 0;
    // The letters in clear tell the language as well as the key does: the
    // null model is the language that reads them best, for every language.
    double best = HUGE_VAL;
    for (int m = 0; m < kModelCount; ++m) best = std::min(best, LanguageNull(text, m, boundary_nats, letter_nats));
    return best;
}
