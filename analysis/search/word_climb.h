// The candidates read as whole words (word_model.h), and the best of them
// climbed under that reading.
#pragma once

#include <vector>

#include "analysis/models/word_lists.h"
#include "analysis/search/candidate.h"
#include "analysis/search/crib_keys.h"
#include "analysis/text/quad_text.h"

// Adds to the candidates' scores what their whole words change: every
// candidate's on text with word boundaries, the crib's included; on capitals
// run together, where the words are cut anew for each key, which costs more,
// only those of the keys that the letters rank within kWordRunnerUp of the
// best (on sentences of 30-59 capitals, the key the words chose was never
// more than 4 nats behind). The words of `words` (may be null) count as
// their language's.
// In mixed case, the words' own share of the null model is taken from each
// (word_model.h: WordNullGain).
void ReadTheWords(const QuadText& text, const WordLists* words, std::vector<Candidate>& candidates);

// In mixed case, the keys of one and two letters (up to max_length), each
// read whole, words and all, scored as ReadTheWords leaves the others: there,
// a capital's letter is told by its word more than by the letters beside it,
// which choose the searches' keys. Each language of the set whose best
// candidate is within kWordRunnerUp of the best of all adds its best key of
// each length, its lead over the next best of that length as its weakest
// letter's.
void AddShortKeysReadAsWords(const QuadText& text, const WordLists* words, KeyLanguages languages,
                             std::size_t max_length, std::vector<Candidate>& candidates);

// The best key of a text as it stands, its free letters changed one at a
// time under the whole reading, letters and words: climbed there, it takes
// the best one's place, and its best neighbour joins the candidates. The
// searches choose letters by their context alone, and on a short message
// the letter that makes the words (« SERVI DE LEÇON » for « SERVI DE
// KEÇON ») may not be the one they chose; the neighbour, for its part, makes
// the winner lead every key one letter away by the verdict's margin, words
// and all. Word keys are left as they are: a word changed is no longer one.
// `sources` are what a crib did for the first candidates (crib_keys.h).
void ClimbTheBestUnderItsWords(const QuadText& text, const WordLists* words, std::vector<CribSource>& sources,
                               std::vector<Candidate>& candidates);
