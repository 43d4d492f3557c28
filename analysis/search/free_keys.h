#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/models/languages.h"
#include "analysis/search/candidate.h"
#include "analysis/text/quad_text.h"

// The candidates found letter by letter: for each language and each length
// of its shortlist, the key of the pair statistics, searched further under
// the order-4 models on short texts: climbed, then, for the languages not
// far behind the best key, searched in full or climbed from random starts.
void SearchFreeKeys(const QuadText& text, const std::uint8_t* capitals, std::size_t n, KeyLanguages languages,
                    std::size_t max_length, std::vector<Candidate>& candidates);
