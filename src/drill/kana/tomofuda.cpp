// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/tomofuda.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Counts UTF-16 code units, the same units the sort in distinguishingLengths orders by.
qsizetype commonOpening(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    // The three-iterator mismatch does not know where b ends, so n must be the shorter size.
    return std::mismatch(a.utf16(), a.utf16() + n, b.utf16()).first - a.utf16();
}

// The judge's comparison: the first `length` characters of each, a shorter text taking part whole.
bool agreeOver(QStringView a, QStringView b, int length)
{
    // At length 2 "ab" agrees with "abc"; at length 3 it does not, since "ab" is then compared
    // whole.
    return a.left(length) == b.left(length);
}

} // namespace

QList<int> distinguishingLengths(const QStringList &answers)
{
    // Sorted by their UTF-16 code units, an answer shares its longest opening with one of its
    // two neighbours, so comparing neighbours does what comparing every pair would.
    const qsizetype count = answers.size();
    // Holds indices, so sorting leaves the answers in place and the results can be given in the
    // list's order.
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::ranges::stable_sort(order, [&](qsizetype a, qsizetype b) {
        const QStringView x = answers[a];
        const QStringView y = answers[b];
        return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(), y.utf16(),
                                            y.utf16() + y.size());
    });
    std::vector<qsizetype> shared(static_cast<std::size_t>(count), 0);
    for (std::size_t k = 1; k < order.size(); ++k) {
        const qsizetype opening = commonOpening(answers[order[k - 1]], answers[order[k]]);
        // Both neighbours of an answer count, so the larger opening is kept: あい, あう, か share 1, 1
        // and 0, which gives lengths 2, 2 and 1.
        shared[order[k - 1]] = std::max(shared[order[k - 1]], opening);
        shared[order[k]] = std::max(shared[order[k]], opening);
    }
    QList<int> lengths;
    lengths.reserve(count);
    // The cap matters for duplicates and for an answer that opens another: "ab" beside "abc"
    // shares 2 and gets 2, not 3. An empty answer gets 0.
    for (qsizetype i = 0; i < count; ++i)
        lengths.append(static_cast<int>(std::min(shared[i] + 1, answers[i].size())));
    return lengths;
}

QList<bool> confusablePoems(const QStringList &answers, int length)
{
    QList<bool> confusable(answers.size(), false);
    for (qsizetype i = 0; i < answers.size(); ++i) {
        for (qsizetype j = i + 1; j < answers.size(); ++j) {
            if (agreeOver(answers[i], answers[j], length)) {
                confusable[i] = true;
                confusable[j] = true;
            }
        }
    }
    return confusable;
}

std::optional<int> poemAnswered(const QStringList &answers, int current, QStringView typed,
                                int length)
{
    std::optional<int> best;
    // Starts below zero so that a match with no common opening, as at length 0, is still taken.
    qsizetype bestOpening = -1;
    for (qsizetype j = 0; j < answers.size(); ++j) {
        if (j == current || !agreeOver(answers[j], typed, length))
            continue;
        // Measured over the whole texts, past the judged length, to rank answers that agree
        // equally within it.
        const qsizetype opening = commonOpening(answers[j], typed);
        // Strictly greater, so the earlier poem wins a tie.
        if (opening > bestOpening) {
            best = static_cast<int>(j);
            bestOpening = opening;
        }
    }
    return best;
}
