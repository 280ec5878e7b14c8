// SPDX-License-Identifier: GPL-3.0-or-later
// Bad files: cut short anywhere, random bytes, broken code page 932, numbers out of every range.
// Each is read without a crash and loses no good item.

#include "base/codepage932.h"
#include "drill/poems/poemfile.h"
#include "store/scorefile.h"

#include "poemfixture.h"
#include "scorefixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(BadInput, AScoreFileCutShortAtEveryByteKeepsEveryWholeItem)
{
    QList<double> weights;
    for (int i = 0; i < poemCount; ++i)
        weights.append(1000 + 37 * i);
    const QByteArray whole = scoreFileBytes(weights, "3,11,0");
    // Cut anywhere before the last setting, the file is missing an item.
    const qsizetype lastSetting = whole.indexOf("3,11,0") + 5;
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QByteArray bytes = whole.left(cut);
        const ParsedScores parsed = parseScores(bytes);
        // The rows wholly before the cut are whole items; the one the cut falls in may read short.
        const int wholeRows = static_cast<int>(bytes.count('\n'));
        for (int i = 0; i < std::min(wholeRows, poemCount); ++i)
            ASSERT_EQ(parsed.scores.weights[i], weights[i]);
        for (int i = wholeRows + 1; i < poemCount; ++i)
            ASSERT_EQ(parsed.scores.weights[i], 99999);
        if (cut <= lastSetting) {
            ASSERT_TRUE(parsed.damaged);
        }
    }
}

TEST(BadInput, ScoreItemsOutOfEveryRangeAreTakenAsDamage)
{
    struct Case
    {
        const char *name;
        QByteArray firstRow;
        double weight;
    };
    const Case cases[] = {
        {"400 digits", QByteArray(400, '9'), 99999},
        {"negative", "-5", 99999},
        {"a text", "\"abc\"", 99999},
        {"bare text", "abc", 99999},
        {"broken code page 932", "\x82\xFF", 99999},
        {"a fraction", "12.75", 12},
        {"exponent", "1e3", 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = scoreFileBytes(QList<double>(poemCount, 5), "0,2,1");
        bytes.replace(0, 1, c.firstRow);
        const ParsedScores parsed = parseScores(bytes);
        EXPECT_EQ(parsed.scores.weights[0], c.weight);
        EXPECT_EQ(parsed.scores.weights[99], 5);
        EXPECT_EQ(parsed.scores.settings, ScoreSettings{});
    }
}

TEST(BadInput, APoemFileCutShortAtEveryByteNamesTheFirstIncompleteRecord)
{
    const QByteArray whole = poemFileBytes(syntheticPoems());
    ASSERT_FALSE(whole.isEmpty());
    // A cut inside the last item still leaves seven items: an unclosed quote runs to the end.
    const qsizetype lastItem = whole.lastIndexOf(",\"");
    for (qsizetype cut = 0; cut <= lastItem; ++cut) {
        SCOPED_TRACE(cut);
        const PoemFileContents contents = parsePoemFile(whole.left(cut), "100all.dat");
        ASSERT_TRUE(contents.error.has_value());
        ASSERT_TRUE(contents.poems.isEmpty());
        const int wholeRecords = static_cast<int>(whole.left(cut).count('\n'));
        // A cut inside the last item of a record can still leave seven items.
        const QString first = QString::number(wholeRecords + 1) + u"首目"_qs;
        const QString second = QString::number(wholeRecords + 2) + u"首目"_qs;
        ASSERT_TRUE(contents.error->reason.startsWith(first) ||
                    contents.error->reason.startsWith(second))
            << contents.error->reason.toStdString();
    }
    EXPECT_FALSE(parsePoemFile(whole.left(whole.size() - 2), "100all.dat").error.has_value());
}

TEST(BadInput, RandomBytesNeverCrashTheLoaders)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 4096);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(length(random), '\0');
        for (char &b : bytes)
            b = static_cast<char>(byte(random));
        const ParsedScores scores = parseScores(bytes);
        ASSERT_EQ(scores.scores.weights.size(), poemCount);
        const PoemFileContents poems = parsePoemFile(bytes, "100all.dat");
        ASSERT_NE(poems.error.has_value(), poems.poems.size() == poemCount);
    }
}

} // namespace
