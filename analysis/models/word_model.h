// Whole words for text as it stands and for capitals run together. The
// order-4 models score a word by its letters; a decoded word that the
// language knows reads better than that, and one that it does not (most of
// what a wrong key gives, and random letters) worse. The vocabulary of a
// language is the words of its manuals seen at least 3 times and the words
// of its key list; a word of it has the probability
// lam (count + N P(word) / Z) / 2N, N the manuals' words, P the letter
// model's and Z its sum over the vocabulary; any other word P(word)
// (1 - lam) / (1 - Z), lam the share of held-out words of the manuals that
// the vocabulary holds. Made at build time by tools/make_letter_tables.py
// (--quads-out) as what each word changes to the ln P of its letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/models/letter_tables.h"
#include "analysis/text/quad_text.h"

class WordLists;

struct WordModelTable {
    const char* words;  // the manuals' words of the vocabulary, sorted, each followed by '\n'
    const int* starts;  // where each word begins in `words`, and after them all where the last one's '\n' ends
    const short* gains;  // of each, in steps of 1/16 nat (kQuadStepsPerNat)
    int count;
    short list_gain;  // of a list word that the manuals lack
    short unknown_gain;  // of a word outside the vocabulary
};

extern const WordModelTable kWordModels[kLetterModelCount];

// What the whole words of the text decoded with `key` (capitals A..Z, its
// shortest period) change to its score under the language's order-4 model
// with word boundaries, in nats; the words of `lists` (may be null) count as
// the language's. Words without a coded capital read the same under any key
// and are left out. Capitals run together (GluedText) have no boundaries to
// find the words by: they are read under every way to cut them into words,
// and what that reading adds to their score under the order-4 letter model,
// when it reads them better, is returned.
double WordGain(const QuadText& text, int language, const std::string& key, const WordLists* lists);

// In mixed case, what the whole words change to the null model's reading
// (quad_text.h), in nats: for each word whose one coded capital has no other
// within three symbols, ln of the mean of e^(the word's gain) over the 26
// letters at the capital, each weighted as the letter model reads it there.
// Taken from every key's WordGain, it leaves what a key's words read better
// than the language's words read the text with that capital unknown: the
// gain of the words that any letter there makes is not the key's.
double WordNullGain(const QuadText& text, int language, const WordLists* lists);
