// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct PoemRecord;

/// How many poems each of the two lists of the ranking shows.
inline constexpr int rankingListLength = 10;

/// Played poems the ranking needs: enough to fill both lists.
inline constexpr int rankingMinimumPlayed = 2 * rankingListLength;

/// The message shown instead of a ranking with too few played poems.
inline constexpr char16_t rankingTooFewPlayed[] = u"プレイ数が足りません。";

/// The message with what is missing, for `played` poems played: 「プレイ数が足りません。あと 3
/// 首」.
QString rankingTooFewPlayedText(int played);

/// One line of the ranking: the score with at least eight digits, zero-padded on the left (a
/// longer score written in full), then " [", the poem's id as read, "] " and its written form.
QString rankingLine(double score, const PoemRecord &poem);

/// The lines of the played poems, in the ranking's order, and how many poems were left out.
struct RankedLines
{
    QStringList lines;
    int unplayedCount{0};
};

/// Which poems rank and in what order: a line for every poem whose saved score is not the
/// never-played value, sorted by the lines' UTF-16 code units (the same on every machine; a
/// locale's collation would put "[1]" before "[100]" among equal scores, on a Japanese desktop).
RankedLines rankedLines(const QList<double> &savedScores, const QList<PoemRecord> &poems);

/// The ranking view's text, each line ended by CR LF but the last: the first ten of
/// `sortedLines` (lowest first) under "得意札TOP10", the last ten (highest first) under
/// "苦手札TOP10", then the count of unplayed poems left out.
QString rankingText(const QStringList &sortedLines, int unplayedCount);
