// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/chikan.h"

#include "drillfakes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every row compares a whole string, so the rows fix the order in which the rules run as well as
// each replacement.
TEST(Kanashori, MapsClassicalKanaOntoModernReadings)
{
    struct Case
    {
        QString text;
        QString normalized;
    };
    // Different spellings of one reading must meet in one result: あふさか and おおさか both give おうさか.
    // The mapping is not stable under a second pass: おほさか gives おおさか, which as input would give
    // おうさか, so normalize a text just once.
    const Case cases[] = {
        {u"てふてふ"_qs, u"ちょうちょう"_qs},
        {u"けふ"_qs, u"きょう"_qs},
        {u"かはづ"_qs, u"かわず"_qs},
        {u"ゐゑを"_qs, u"いえお"_qs},
        {u"あふさか"_qs, u"おうさか"_qs},
        {u"おおさか"_qs, u"おうさか"_qs},
        {u"おほさか"_qs, u"おおさか"_qs}, // rule 10 makes rule 1's pattern after rule 1 ran
        {u"がふ"_qs, u"ごう"_qs},
        {u"はな"_qs, u"わな"_qs},
        {u"わな"_qs, u"わな"_qs},
        {u"むかし"_qs, u"んかし"_qs},
        {u"ひふへほぢ"_qs, u"いうえおじ"_qs},
        {u"こひぞつもりて ふちと"_qs, u"こいぞつもりてうちと"_qs}, // a space parts てふ
        {u"こひぞつもりてふちと"_qs, u"こいぞつもりちょうちと"_qs},
        {u"あ い　う"_qs, u"あい　う"_qs}, // only the half-width space goes
        {u"ア ハ"_qs, u"アハ"_qs},
        {u"   "_qs, u""_qs},
        {u""_qs, u""_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(kanashori(c.text), c.normalized);
    }
}

TEST(Chikan, RestartsTheSearchSoThatFormedOccurrencesAreReplaced)
{
    struct Case
    {
        QString text, mae, ato, result;
    };
    // The third row takes three replacements: "abab" becomes "baab", then "baba", then "bbaa". In
    // "aaa" the leftmost match wins, which gives "ba" and not "ab".
    const Case cases[] = {
        {u"aab"_qs, u"ab"_qs, u"b"_qs, u"b"_qs},      // each replacement forms the next match
        {u"xaabby"_qs, u"ab"_qs, u""_qs, u"xy"_qs},   // a match across the join
        {u"abab"_qs, u"ab"_qs, u"ba"_qs, u"bbaa"_qs}, // "baab" → "bbaa"
        {u"aaa"_qs, u"aa"_qs, u"b"_qs, u"ba"_qs},     {u"none"_qs, u"x"_qs, u"y"_qs, u"none"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.text + " " + c.mae + "→" + c.ato).toStdString());
        EXPECT_EQ(Chikan(c.text, c.mae, c.ato), c.result);
    }
}

// The routine as it reads: search from the start after every replacement.
QString restartingChikan(QString text, const QString &mae, const QString &ato, int *count)
{
    *count = 0;
    // An empty mae would match at position 0 each time and run to the limit, so callers pass at
    // least one character.
    for (qsizetype at = text.indexOf(mae); at >= 0; at = text.indexOf(mae)) {
        text = text.left(at) + ato + text.mid(at + mae.size());
        // The count goes up after the replacement is made, so the loop stops with chikanLimit + 1
        // replacements done, and a count above the limit tells the caller it was reached.
        if (++*count > chikanLimit)
            break;
    }
    return text;
}

TEST(Chikan, FindsWhatARestartFromTheBeginningFinds)
{
    std::mt19937 random(20261222);
    const auto word = [&](int minLength, int maxLength) {
        QString text;
        const int length = std::uniform_int_distribution<int>(minLength, maxLength)(random);
        // Three letters keep matches frequent, including those formed across a join.
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + std::uniform_int_distribution<int>(0, 2)(random));
        return text;
    };
    for (int round = 0; round < 5000; ++round) {
        const QString text = word(0, 12);
        const QString mae = word(1, 3);
        // An empty ato tests plain deletion; one that contains mae drives the loop to its limit.
        const QString ato = word(0, 3);
        SCOPED_TRACE((text + " " + mae + "→" + ato).toStdString());
        int count = 0;
        const QString expected = restartingChikan(text, mae, ato, &count);
        FakeNotifier notifier;
        ASSERT_EQ(Chikan(text, mae, ato, &notifier), expected);
        ASSERT_EQ(notifier.messages.size(), count > chikanLimit ? 1 : 0);
    }
}

TEST(Chikan, StopsAfterTheThousandAndFirstReplacementWithOneMessage)
{
    struct Case
    {
        const char *name;
        QString text;
        QString mae, ato;
        int messages;
        QString result;
    };
    // The message depends on the count, not on what is left: 1001 replacements give it even with
    // no match remaining. In the last row each replacement adds one letter, so 1 + 1001 makes
    // 1002.
    const Case cases[] = {
        {"exactly 1000", QString(1000, u'a'), u"a"_qs, u"b"_qs, 0, QString(1000, u'b')},
        {"1001", QString(1001, u'a'), u"a"_qs, u"b"_qs, 1, QString(1001, u'b')},
        {"1002", QString(1002, u'a'), u"a"_qs, u"b"_qs, 1, QString(1001, u'b') + u'a'},
        {"ato contains mae", u"xay"_qs, u"a"_qs, u"aa"_qs, 1, u"x"_qs + QString(1002, u'a') + u'y'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeNotifier notifier;
        EXPECT_EQ(Chikan(c.text, c.mae, c.ato, &notifier), c.result);
        // This must be fatal, since first() below needs a non-empty list.
        ASSERT_EQ(notifier.messages.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(notifier.messages.first(), QString::fromUtf16(chikanLimitMessage));
        }
    }
}

} // namespace
