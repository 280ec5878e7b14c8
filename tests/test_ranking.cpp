// SPDX-License-Identifier: GPL-3.0-or-later
// Which poems rank and in what order, without a window.

#include "base/facts.h"
#include "drill/results/ranking.h"

#include "poemfixture.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Case
{
    const char *name;
    std::map<int, double> played; // poem index to saved score; every other poem unplayed
    QStringList lines;
};

TEST(RankedLines, PlayedPoemsInCodeUnitOrderAndTheUnplayedCounted)
{
    // Scores are padded to eight digits, so text order equals numeric order up to that width; with
    // nine digits, "1" sorts before "2" whatever the values. On equal scores the ids decide: "0"
    // (U+0030) comes before "]" (U+005D), which puts [100] ahead of [10] and [10] ahead of [1].
    const Case cases[] = {
        {"none played", {}, {}},
        {"ascending score",
         {{4, 900}, {1, 30}, {2, 400}},
         {"00000030 [2] 歌2", "00000400 [3] 歌3", "00000900 [5] 歌5"}},
        // A locale's collation would put [1] before [10] before [100]; code units do not.
        {"equal scores fall back on the id's text",
         {{0, 400}, {9, 400}, {99, 400}},
         {"00000400 [100] 歌100", "00000400 [10] 歌10", "00000400 [1] 歌1"}},
        {"a nine-digit score sorts as text, ahead of a higher eight-digit one",
         {{3, 123456789}, {5, 20000000}},
         {"123456789 [4] 歌4", "20000000 [6] 歌6"}},
        {"a score of 0 is played, 99999 is not", {{7, 0}, {8, 99999}}, {"00000000 [8] 歌8"}},
    };
    const QList<PoemRecord> poems = syntheticPoems();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each poem starts as unplayed, and the case then overwrites its own entries.
        QList<double> scores(poemCount, unplayedWeight);
        for (const auto &[index, score] : c.played)
            scores[index] = score;
        const RankedLines ranked = rankedLines(scores, poems);
        EXPECT_EQ(ranked.lines, c.lines);
        // In the last case two scores are set but one line results, so 100 - 1 = 99 count as
        // unplayed.
        EXPECT_EQ(ranked.unplayedCount, poemCount - c.lines.size());
    }
}

TEST(RankingTooFewPlayed, SaysHowManyPoemsAreMissing)
{
    // The text names what is left to twenty played poems: 20 - 7 = 13.
    const std::pair<int, const char16_t *> cases[] = {
        {0, u"プレイ数が足りません。あと 20 首"},
        {19, u"プレイ数が足りません。あと 1 首"},
        {7, u"プレイ数が足りません。あと 13 首"},
    };
    for (const auto &[played, text] : cases)
        EXPECT_EQ(rankingTooFewPlayedText(played), QString::fromUtf16(text)) << played;
}

} // namespace
