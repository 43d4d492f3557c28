#pragma once

#include <cstddef>
#include <vector>

#include "analysis/models/languages.h"
#include "analysis/models/word_lists.h"
#include "analysis/search/candidate.h"
#include "analysis/text/quad_text.h"

// Words within this many nats of the best key so far are still scored, so
// that the lead of the winner over them is known.
inline constexpr double kWordRunnerUp = 10.0;

// Adds, for each language of the set and each word length up to max_length,
// the word of the language's list that decodes the text best, when it can
// compete with the best key so far (or beat the null model, with none yet).
// The languages far behind the best key are left out.
void SearchWordKeys(const QuadText& text, const WordLists& words, KeyLanguages languages, std::size_t max_length,
                    double min_score, std::vector<Candidate>& candidates);
