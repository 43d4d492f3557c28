#include "cli/crack_command.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/search/crib.h"
#include "analysis/key_recovery.h"
#include "cipher/cipher.h"
#include "codepage/utf8.h"
#include "cli/stream_io.h"
#include "cli/word_files.h"
#include "system/console.h"
#include "system/files.h"
#include "system/spool_file.h"

namespace quibex_cli {

using quibex_system::FileOwner;
using quibex_system::Put;

namespace {

constexpr std::string_view kSpoolName = "temporary file";
// Of the text each likeliest key decodes, the characters shown.
constexpr std::size_t kShownCharacters = 60;
// The bytes of the input kept to show them.
constexpr std::size_t kShownBytes = (kShownCharacters + 1) * kMaxUtf8CharacterBytes;

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "French, English" for the languages of the set, all of them for an empty set.
std::string LanguageList(unsigned languages) {
    std::string names;
    for (int l = 0; l < kKeyLanguageCount; ++l) {
        if (languages != 0 && (languages & (1u << l)) == 0) continue;
        if (!names.empty()) names += ", ";
        names += LanguageName(static_cast<KeyLanguage>(l));
    }
    return names;
}

// The word for each KeyConfidence, High, Medium and Low in that order.
constexpr const char* kConfidences[] = {"high", "medium", "low"};
static_assert(std::size(kConfidences) == static_cast<std::size_t>(KeyConfidence::Low) + 1);

const char* Confidence(const KeyGuess& guess) { return kConfidences[static_cast<int>(ConfidenceOf(guess))]; }

void ReportDetails(const KeyGuess& guess, std::FILE* err) {
    std::string text;
    if (guess.best_length_count > 0) {
        text += "quibex-cli: language: ";
        text += LanguageName(guess.language);
        text += "\nquibex-cli: best key lengths:";
        for (std::size_t k = 0; k < guess.best_length_count; ++k) {
            text += k == 0 ? " " : ", ";
            text += std::to_string(guess.best_lengths[k].length) + " (score " +
                    Fixed(guess.best_lengths[k].score, 1) + ")";
        }
        text += "\nquibex-cli: confidence: ";
        text += Confidence(guess);
        text += " (least sure key letter " + Fixed(guess.weakest_letter_lead, 1) + " ahead of its next best, key " +
                Fixed(guess.margin, 1) + " ahead of the next different one, " + Fixed(guess.gain_per_capital, 2) +
                " per capital above random letters; log-likelihoods in nats)\n";
    }
    if (guess.capitals_used < guess.capitals_seen) {
        text += "quibex-cli: statistics gathered on the first " + std::to_string(guess.capitals_used) + " of " +
                std::to_string(guess.capitals_seen) + " capitals\n";
    }
    Put(err, text);
}

// "the folders A, B" or "the folder A".
std::string FolderList(const std::vector<std::string>& folders) {
    std::string text = folders.size() == 1 ? "the folder " : "the folders ";
    for (std::size_t f = 0; f < folders.size(); ++f) text += (f == 0 ? "" : ", ") + folders[f];
    return text;
}

// Which lists crack uses, or that it has none.
void ReportWordLists(const FoundWords& found, unsigned languages, std::FILE* err) {
    std::string used, missing;
    for (int l = 0; l < kKeyLanguageCount; ++l) {
        if (languages != 0 && (languages & (1u << l)) == 0) continue;
        const char* name = LanguageName(static_cast<KeyLanguage>(l));
        if (found.paths[l].empty()) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        } else {
            used += (used.empty() ? "" : ", ") + std::string(name) + " " + found.paths[l];
        }
    }
    if (used.empty()) {
        Put(err, "quibex-cli: no word lists in " + FolderList(found.folders) +
                     ": keys that are words get no help, and " + std::to_string(KeyRecovery::kMinCapitals) +
                     " capitals are needed\n");
        return;
    }
    Put(err, "quibex-cli: word lists: " + used + "\n");
    if (!missing.empty()) Put(err, "quibex-cli: no word list for " + missing + "\n");
}

// The lists that hold the key, when it is a word.
void ReportWordKey(const FoundWords& found, std::FILE* err) {
    for (int l = 0; l < kKeyLanguageCount; ++l)
        if (found.hold_key[l])
            Put(err, "quibex-cli: the key is a word of the " + std::string(LanguageName(static_cast<KeyLanguage>(l))) +
                         " list\n");
}

// Where the crib was laid and what it fixed, or that the key was searched
// without it.
void ReportCrib(const KeyGuess& guess, bool verbose, std::FILE* err) {
    if (guess.crib == KeyGuess::Used) {
        if (verbose)
            Put(err, "quibex-cli: crib laid at coded capital " + std::to_string(guess.crib_capital + 1) + " (of " +
                         std::to_string(guess.crib_placements) + (guess.crib_placements == 1 ? " place" : " places") +
                         " where it fits); key letters it fixed: " + guess.crib_letters + "\n");
        return;
    }
    if (guess.crib != KeyGuess::Unused || guess.kind == KeyGuess::TooFewCapitals) return;
    if (guess.crib_placements == 0)
        Put(err, "quibex-cli: the crib fits nowhere in the coded text: key searched without it\n");
    else
        Put(err, "quibex-cli: the crib fits at " + std::to_string(guess.crib_placements) +
                     (guess.crib_placements == 1 ? " place" : " places") +
                     " but gives no key that reads: key searched without it\n");
}

// A line for each of the first `count` likeliest keys: the key, its
// language's code, sure or unsure, its lead, and the start of what it
// decodes of `head` (the input's first bytes), as they stand, tab-separated.
std::string CandidateLines(const std::vector<KeyCandidate>& candidates, std::size_t count, const std::string& head) {
    std::string lines;
    for (std::size_t i = 0; i < std::min(count, candidates.size()); ++i) {
        const KeyCandidate& c = candidates[i];
        std::string decoded = head;
        DecoderTexte(decoded.data(), decoded.size(), c.key);
        bool cut = false;
        lines += c.key + "\t" + LanguageCode(c.language) + "\t" + (c.sure ? "sure" : "unsure") + "\t" +
                 Fixed(c.lead, 1) + "\t" + OneLineStart(decoded, kShownCharacters, &cut) + "\n";
    }
    return lines;
}

// What crack prints on standard output, written and flushed as data: the
// bytes as they are, never turned into another code page. `status` when
// it all went out, else an I/O error.
int PrintData(const std::string& text, std::FILE* out, std::FILE* err, int status) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        ReportError(err, "standard output", errno != 0 ? errno : EIO);
        return kExitIo;
    }
    return status;
}

}  // namespace

bool ParseWholeNumber(std::string_view text, std::size_t most, std::size_t* value) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > most) return false;
    *value = number;
    return true;
}

int RunCrack(const Invocation& invocation, std::FILE* source, std::string_view input_name, std::FILE* out,
             std::FILE* err, std::size_t chunk_size) {
    // The crib, upper-cased as a key is.
    std::string typed_crib = invocation.crib;
    if (int error = 0; !invocation.crib_file.empty() && !ReadKeyLine(invocation.crib_file, &typed_crib, &error)) {
        ReportError(err, invocation.crib_file, error);
        return kExitIo;
    }
    const Crib crib(UpperCaseUtf8(typed_crib));

    // To decode, the input is read a second time: from where it started when
    // it is a regular file, else from a copy made on the first reading.
    long long start = -1;
    FileOwner spool;
    Writer copy;
    if (invocation.decode) {
        start = RereadableOffset(source);
        if (start < 0) {
            int error = 0;
            spool.reset(quibex_system::OpenSpoolFile(&error));
            if (!spool) {
                ReportError(err, kSpoolName, error);
                return kExitIo;
            }
            copy = SystemWriter(spool.get());
        }
    }

    KeyRecovery recovery;
    std::string head;  // the input's first bytes, to show what the likeliest keys decode
    const ChunkOutcome outcome = ForEachChunk(
        SystemReader(source),
        [&](char* data, std::size_t n) {
            recovery.Feed(data, n);
            if (invocation.candidates != 0 && head.size() < kShownBytes)
                head.append(data, std::min(n, kShownBytes - head.size()));
            return copy ? copy(data, n) : 0;
        },
        chunk_size, ReadingFor(source, chunk_size));
    if (outcome.kind == ChunkOutcome::UseFailed) {
        ReportError(err, kSpoolName, outcome.error);
        return kExitIo;
    }
    if (outcome.kind == ChunkOutcome::ReadFailed) {
        ReportError(err, input_name, outcome.error);
        return kExitIo;
    }

    // The word lists are read for a text short enough to try word keys on;
    // for a longer one only to tell whether the key found is a word.
    const std::size_t max_length =
        invocation.max_length != 0 ? invocation.max_length : KeyRecovery::kDefaultMaxLength;
    const KeyLanguages languages = invocation.languages != 0 ? invocation.languages : kAllKeyLanguages;
    KeyGuess guess;
    FoundWords found;
    // A crib that gives a key so sure that nothing else is searched needs no lists.
    if (!crib.Empty()) guess = recovery.SureCribGuess(max_length, languages, crib);
    if (guess.crib_sure) {
        if (invocation.verbose && guess.kind == KeyGuess::Found)
            found = FindListsHolding(invocation.words_dir, languages, guess.key, err);
    } else if (recovery.TriesWordKeys()) {
        found = FindWordLists(invocation.words_dir, languages, err);
        guess = recovery.Guess(max_length, languages, &found.words, &crib);
        for (int l = 0; l < kKeyLanguageCount; ++l)
            found.hold_key[l] = guess.kind == KeyGuess::Found && found.words.Contains(static_cast<KeyLanguage>(l), guess.key);
    } else {
        guess = recovery.Guess(max_length, languages, nullptr, &crib);
        if (invocation.verbose && guess.kind == KeyGuess::Found)
            found = FindListsHolding(invocation.words_dir, languages, guess.key, err);
    }
    // A folder named on the command line without a list is worth a word even
    // without --verbose.
    const bool none = std::all_of(found.paths.begin(), found.paths.end(), [](const std::string& p) { return p.empty(); });
    if (!found.folders.empty() && (invocation.verbose || (!invocation.words_dir.empty() && none)))
        ReportWordLists(found, invocation.languages, err);
    if (invocation.verbose) {
        ReportDetails(guess, err);
        ReportWordKey(found, err);
    }
    ReportCrib(guess, invocation.verbose, err);
    switch (guess.kind) {
        case KeyGuess::TooFewCapitals:
            Put(err, "quibex-cli: no key found: too few capitals (" + std::to_string(guess.capitals_seen) +
                         ", at least " + std::to_string(guess.min_capitals) + " needed)\n");
            return kExitNoKey;
        case KeyGuess::NoLanguage:
            if (invocation.candidates != 0 && !guess.candidates.empty()) {
                Put(err, "quibex-cli: no key is sure: the likeliest are listed\n");
                return PrintData(CandidateLines(guess.candidates, invocation.candidates, head), out, err, kExitNoKey);
            }
            Put(err, "quibex-cli: no key found: the text reads like none of the languages tried (" +
                         LanguageList(invocation.languages) + ")\n");
            return kExitNoKey;
        case KeyGuess::Found:
            break;
    }
    if (invocation.candidates != 0)
        return PrintData(CandidateLines(guess.candidates, invocation.candidates, head), out, err, kExitOk);
    if (invocation.decode) {
        if (invocation.verbose) Put(err, "quibex-cli: key: " + guess.key + "\n");
        std::FILE* again = spool ? spool.get() : source;
        const std::string_view again_name = spool ? kSpoolName : input_name;
        if (const int error = SeekTo(again, spool ? 0 : start); error != 0) {
            ReportError(err, again_name, error);
            return kExitIo;
        }
        const TransformOutcome decoded = Transform(Action::Decode, guess.key, SystemReader(again), SystemWriter(out),
                                                   chunk_size, ReadingFor(again, chunk_size, out));
        return FinishTransform(decoded, again_name, out, err);
    }
    return PrintData(guess.key + "\n", out, err, kExitOk);
}

}  // namespace quibex_cli
