#pragma once

#include <QString>
#include <QStringList>

struct PoemRecord;

/// How many poems each of the two lists of the ranking shows.
inline constexpr int rankingListLength = 10;

/// Played poems the ranking needs: enough to fill both lists.
inline constexpr int rankingMinimumPlayed = 2 * rankingListLength;

/// The message shown instead of a ranking with too few played poems.
inline constexpr char16_t rankingTooFewPlayed[] = u"プレイ数が足りません。";

/// One line of the ranking: the score with at least eight digits, zero-padded on the left (a
/// longer score written in full), then " [", the poem's id as read, "] " and its written form.
QString rankingLine(double score, const PoemRecord &poem);

/// The ranking view's text, each line ended by CR LF but the last: the first ten of
/// `sortedLines` (lowest first) under "得意札TOP10", the last ten (highest first) under
/// "苦手札TOP10", then the count of unplayed poems left out.
QString rankingText(const QStringList &sortedLines, int unplayedCount);
