// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/results/ranking.h"

#include "base/facts.h"
#include "base/recordfile.h"
#include "drill/poems/poemfile.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the ranking's text from the saved scores. rankedLines makes a line of each played poem
// with rankingLine and sorts the lines as text; rankingText then takes its two lists from the two
// ends. The zero padding is what lets text order stand for score order.
constexpr int scoreDigits = 8;
const QString lineEnd = QStringLiteral("\r\n");

} // namespace

QString rankingTooFewPlayedText(int played)
{
    // The shortfall is held at 1 or more: 17 played gives 3, and 20 gives 1.
    return QString::fromUtf16(rankingTooFewPlayed) +
           QStringLiteral("あと %1 首").arg(std::max(1, rankingMinimumPlayed - played));
}

QString rankingLine(double score, const PoemRecord &poem)
{
    // Scores are whole numbers; a fraction would be rounded as a digits-only format rounds it.
    const double whole = std::round(score);
    // The sign is kept out of the padding, so -5 becomes -00000005 and not 000000-5.
    const QString digits = formatRecordNumber(std::abs(whole)).rightJustified(scoreDigits, u'0');
    const QString id = poem.id.printed();
    return (whole < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" [") + id +
           QStringLiteral("] ") + poem.uta;
}

RankedLines rankedLines(const QList<double> &savedScores, const QList<PoemRecord> &poems)
{
    RankedLines ranked;
    // Entries past the shorter list are neither ranked nor counted as unplayed.
    const qsizetype count = std::min(savedScores.size(), poems.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (savedScores[i] != unplayedWeight)
            ranked.lines.append(rankingLine(savedScores[i], poems[i]));
        else
            ++ranked.unplayedCount;
    }
    // QString's operator< compares code unit by code unit; std::sort needs no locale.
    std::sort(ranked.lines.begin(), ranked.lines.end());
    return ranked;
}

QString rankingText(const QStringList &sortedLines, int unplayedCount)
{
    // With fewer than 20 lines the lists overlap: of 12 lines, 8 appear in both.
    const qsizetype shown = std::min<qsizetype>(rankingListLength, sortedLines.size());
    QString text = QStringLiteral("得意札TOP10") + lineEnd;
    for (qsizetype i = 0; i < shown; ++i)
        text += sortedLines[i] + lineEnd;
    text += lineEnd + QStringLiteral("苦手札TOP10") + lineEnd;
    for (qsizetype i = 0; i < shown; ++i)
        text += sortedLines[sortedLines.size() - 1 - i] + lineEnd;
    text += lineEnd + QStringLiteral("※未プレイ札(%1/100)を除く。").arg(unplayedCount);
    return text;
}
