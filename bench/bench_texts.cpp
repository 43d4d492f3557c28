#include "bench/bench_texts.h"

#include "codepage/cp1252.h"

#include <cstring>
#include <string>
#include <string_view>

namespace bench_texts {

std::unique_ptr<char[]> Capitals(std::size_t n) {
    std::unique_ptr<char[]> text(new char[n]);
    Rng rng{0x9E3779B97F4A7C15ull};
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('A' + rng.Below(26));
    return text;
}

std::unique_ptr<char[]> FrenchLike(std::size_t n) {
    static const char* const kWords[] = {
        "le", "la", "les", "de", "des", "du", "et", "\xE0", "un", "une", "est", "pas", "que", "qui", "dans",
        "pour", "sur", "avec", "il", "elle", "nous", "vous", "ils", "mais", "ou", "donc", "tr\xE8s", "d\xE9j\xE0",
        "\xE9t\xE9", "apr\xE8s", "m\xEAme", "o\xF9", "for\xEAt", "ch\xE2teau", "fran\xE7" "ais", "No\xEBl",
        "c\x9Cur", "l'\xE9" "cole", "qu'il", "maison", "jardin", "soleil", "rivi\xE8re", "matin", "soir",
        "toujours", "jamais", "beaucoup", "peut-\xEAtre", "voil\xE0", "lettre", "chemin", "village", "hiver",
        "\xE9tait", "avait", "disait", "regardait", "travail", "enfants", "premi\xE8re", "derni\xE8re",
    };
    static const char* const kNames[] = {"Paris", "Lyon", "Marseille", "Victor", "Hugo", "Jean", "Marie",
                                         "Loire", "SNCF", "ONU", "\xC9mile", "\xC9tienne", "Fran\xE7ois"};
    static const char* const kEnds[] = {".", ".", ".", " !", " ?", "\xA0;", "..."};
    std::unique_ptr<char[]> text(new char[n]);
    Rng rng{0xC0FFEE1234567ull};
    std::string out;
    out.reserve(n + 256);
    std::size_t line = 0;
    bool sentenceStart = true;
    while (out.size() < n) {
        std::string word = rng.Below(14) == 0 ? kNames[rng.Below(std::size(kNames))] : kWords[rng.Below(std::size(kWords))];
        if (sentenceStart && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
        if (sentenceStart && word[0] == '\xE0') word[0] = '\xC0';
        sentenceStart = false;
        if (rng.Below(40) == 0) word = "\xAB" + word + "\xBB";
        out += word;
        const std::size_t r = rng.Below(100);
        if (r < 8) {
            out += kEnds[rng.Below(std::size(kEnds))];
            sentenceStart = true;
        } else if (r < 14) {
            out += ',';
        } else if (r < 16) {
            out += ' ';
            out += std::to_string(rng.Below(2000));
        }
        line += word.size() + 1;
        if (line > 60 + rng.Below(20)) {
            out += "\r\n";
            line = 0;
        } else {
            out += ' ';
        }
    }
    std::memcpy(text.get(), out.data(), n);
    return text;
}

std::unique_ptr<char[]> WithoutCapitals(const char* mixed, std::size_t n) {
    std::unique_ptr<char[]> text(new char[n]);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = mixed[i];
        text[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    return text;
}

std::unique_ptr<char[]> CapitalsProse(const char* mixed, std::size_t n) {
    const std::string upper = UpperCase1252(std::string_view(mixed, n));
    std::unique_ptr<char[]> text(new char[n]);
    std::memcpy(text.get(), upper.data(), n);
    return text;
}

}  // namespace bench_texts
