"""The letter models made from the prose (tools/make_letter_tables.py says
how): the pair tables, the order-4 models smoothed by Witten-Bell or
Kneser-Ney, and the whole-word model."""
import math

from prose_text import BOUNDARY, BOUNDARY_SYMBOLS, LETTERS, capital_stream, stream_words

# Added to every count so that a pair never seen in training is unlikely,
# not impossible.
SMOOTHING = 0.5
# The share of each order-4 probability that is the letter's own frequency.
UNIGRAM_SHARE = 0.05
QUAD_STEP = 16  # steps per nat of the stored logarithms


def count(lines):
    single = [0] * LETTERS
    pairs = [[0] * LETTERS for _ in range(LETTERS)]
    previous = None
    for letter in capital_stream("\n".join(lines)):
        single[letter] += 1
        if previous is not None:
            pairs[previous][letter] += 1
        previous = letter
    return single, pairs


def log_tables(single, pairs):
    total = sum(single) + SMOOTHING * LETTERS
    log_single = [math.log((c + SMOOTHING) / total) for c in single]
    log_next = []
    for row in pairs:
        row_total = sum(row) + SMOOTHING * LETTERS
        log_next.append([math.log((c + SMOOTHING) / row_total) for c in row])
    return log_single, log_next


def ngram_counts(stream, symbols):
    """counts[k][context * symbols + symbol] of the stream's k-grams, k = 1..4."""
    counts = [None] + [[0] * (symbols ** order) for order in range(1, 5)]
    history = []
    for symbol in stream:
        history.append(symbol)
        if len(history) > 4:
            del history[0]
        index = 0
        for back in range(1, len(history) + 1):
            index = history[-back] * symbols ** (back - 1) + index
            counts[back][index] += 1
    return counts


def witten_bell(stream, symbols=LETTERS):
    """ln P(d | a b c) for all symbols^4 (a, b, c, d), d fastest, interpolated
    Witten-Bell."""
    counts = ngram_counts(stream, symbols)
    # Unigram: add-half smoothing, as the pair tables.
    total = sum(counts[1]) + SMOOTHING * symbols
    unigram = [(c + SMOOTHING) / total for c in counts[1]]
    lower = unigram
    for order in range(2, 5):
        table = counts[order]
        probabilities = [0.0] * len(table)
        for context in range(symbols ** (order - 1)):
            row = table[context * symbols:(context + 1) * symbols]
            seen = sum(row)
            kinds = sum(1 for c in row if c)
            shorter = context % (symbols ** (order - 2)) if order > 2 else 0
            base = lower[shorter * symbols:(shorter + 1) * symbols]
            for letter in range(symbols):
                if seen == 0:
                    p = base[letter]
                else:
                    p = (row[letter] + kinds * base[letter]) / (seen + kinds)
                probabilities[context * symbols + letter] = p
        lower = probabilities
    return with_unigrams(lower, unigram, symbols)


def with_unigrams(table, unigram, symbols):
    """The logarithms of the table's probabilities, UNIGRAM_SHARE of each the symbol's own frequency."""
    return [math.log((1 - UNIGRAM_SHARE) * p + UNIGRAM_SHARE * unigram[i % symbols]) for i, p in enumerate(table)]


def kneser_ney(stream, symbols):
    """ln P(d | a b c), interpolated Kneser-Ney: each order takes off a
    discount D = n1 / (n1 + 2 n2) from every seen count and gives it to the
    next lower order, whose counts are those of the different symbols seen
    before (so a letter that follows only one context does not pass for a
    common one). The lowest order leans on the uniform distribution. The
    same shape as witten_bell's answer, the same share of unigrams mixed in."""
    raw = ngram_counts(stream, symbols)
    counts = [None] * 5
    counts[4] = raw[4]
    for order in range(3, 0, -1):
        continuation = [0] * (symbols ** order)
        span = symbols ** order
        for index, c in enumerate(raw[order + 1]):
            if c:
                continuation[index % span] += 1
        counts[order] = continuation
    unigram_raw = raw[1]
    total = sum(unigram_raw) + SMOOTHING * symbols
    unigram = [(c + SMOOTHING) / total for c in unigram_raw]
    lower = [1.0 / symbols] * symbols
    for order in range(1, 5):
        table = counts[order]
        n1 = sum(1 for c in table if c == 1)
        n2 = sum(1 for c in table if c == 2)
        discount = n1 / (n1 + 2 * n2) if n1 + n2 else 0.5
        probabilities = [0.0] * len(table)
        for context in range(symbols ** (order - 1)):
            row = table[context * symbols:(context + 1) * symbols]
            seen = sum(row)
            kinds = sum(1 for c in row if c)
            shorter = context % (symbols ** (order - 2)) if order > 2 else 0
            base = lower[shorter * symbols:(shorter + 1) * symbols] if order > 1 else lower
            for symbol in range(symbols):
                if seen == 0:
                    p = base[symbol]
                else:
                    p = (max(row[symbol] - discount, 0) + discount * kinds * base[symbol]) / seen
                probabilities[context * symbols + symbol] = p
        lower = probabilities
    return with_unigrams(lower, unigram, symbols)


# Words of the manuals seen at least this often are words of the vocabulary
# (with the list words), scored as whole words.
MIN_VOCABULARY_COUNT = 3
# The lengths of the list words that the program's key lists hold: the
# vocabulary's other words are compiled in.
KEY_LIST_LETTERS = range(3, 13)


def word_cost(quads, word):
    """-16 ln P of the word and the boundary after it under a quantised model
    with word boundaries, after boundaries only: the word on its own."""
    history = [BOUNDARY] * 3
    cost = 0
    for symbol in [ord(c) - ord("A") for c in word] + [BOUNDARY]:
        a, b, c = history[-3:]
        cost += quads[((a * BOUNDARY_SYMBOLS + b) * BOUNDARY_SYMBOLS + c) * BOUNDARY_SYMBOLS + symbol]
        history.append(symbol)
    return cost


def word_model(counted, kept, listed, quads):
    """The whole-word model: each word of the vocabulary (the manuals' words
    seen MIN_VOCABULARY_COUNT times or more, and the list words) has the
    probability lam * (count + N P(word) / Z) / 2N, N the manuals' word count,
    P the letter model's and Z its sum over the vocabulary; any other word
    P(word) (1 - lam) / (1 - Z), lam the share of the held-out manuals' words
    found in the vocabulary. Returned as what each changes to the letter
    model's ln P: the manuals' words and the list words that the key lists
    do not hold with theirs, and the constants of a key list word that the
    manuals lack and of a word of neither."""
    counts = {}
    for word in stream_words(counted):
        counts[word] = counts.get(word, 0) + 1
    total = sum(counts.values())
    frequent = {w: c for w, c in counts.items() if c >= MIN_VOCABULARY_COUNT}
    vocabulary = set(frequent) | set(listed)
    probability = {w: math.exp(-word_cost(quads, w) / QUAD_STEP) for w in vocabulary}
    mass = sum(probability.values())
    held_out = list(stream_words(kept))
    share = sum(1 for w in held_out if w in vocabulary) / max(1, len(held_out))
    compiled = set(frequent) | {w for w in listed if len(w) not in KEY_LIST_LETTERS}
    gains = {w: math.log(share * (counts.get(w, 0) + total * probability[w] / mass) / (2 * total) / probability[w])
             for w in compiled}
    return gains, math.log(share / (2 * mass)), math.log((1 - share) / (1 - mass)), share, mass


def quantised(log_probabilities):
    return bytes(min(255, int(round(-v * QUAD_STEP))) for v in log_probabilities)
