// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/tomofuda.h"

#include <algorithm>

namespace {

qsizetype commonOpening(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The judge's comparison: the first `length` characters of each, a shorter text taking part whole.
bool agreeOver(QStringView a, QStringView b, int length)
{
    return a.left(length) == b.left(length);
}

} // namespace

QList<int> distinguishingLengths(const QStringList &answers)
{
    QList<int> lengths;
    lengths.reserve(answers.size());
    for (qsizetype i = 0; i < answers.size(); ++i) {
        qsizetype shared = 0;
        for (qsizetype j = 0; j < answers.size(); ++j) {
            if (j != i)
                shared = std::max(shared, commonOpening(answers[i], answers[j]));
        }
        lengths.append(static_cast<int>(std::min(shared + 1, answers[i].size())));
    }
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
    qsizetype bestOpening = -1;
    for (qsizetype j = 0; j < answers.size(); ++j) {
        if (j == current || !agreeOver(answers[j], typed, length))
            continue;
        const qsizetype opening = commonOpening(answers[j], typed);
        if (opening > bestOpening) {
            best = static_cast<int>(j);
            bestOpening = opening;
        }
    }
    return best;
}
