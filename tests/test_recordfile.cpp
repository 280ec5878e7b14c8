// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/codepage932.h"
#include "base/recordfile.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reads every item of `text` and renders each as n:<number> or t:<text>.
QStringList readAll(const QString &text)
{
    RecordReader reader(text);
    QStringList items;
    // An empty item still comes back as an item and shows as "t:", so the loop ends only when
    // next() has nothing more to give, not at the first empty text.
    while (const auto item = reader.next())
        items.append(item->isNumber() ? "n:" + formatRecordNumber(item->number())
                                      : "t:" + item->text());
    return items;
}

// The n: and t: prefixes carry the type into the comparison. Without them a bare 12 and a quoted
// "12" would look the same, though one is a number and the other a text.
TEST(RecordReader, ReadsItemsByTheFileRules)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList items;
    };
    // A comma promises another item, so in the text 1,CR2 the row end closes an empty one and
    // gives 1, empty, 2. A row end with no comma before it adds nothing. 1e999 has the form of a
    // number but exceeds the range of a double, so it stays a text.
    const Case cases[] = {
        {"numbers and texts", u"1,\"あ\",-2.5\r\n"_qs, {"n:1", "t:あ", "n:-2.5"}},
        {"rows do not matter", u"1\r\n2,3\r\n\"x\"\r\n"_qs, {"n:1", "n:2", "n:3", "t:x"}},
        {"a lone LF ends a row", u"1\n2\n"_qs, {"n:1", "n:2"}},
        {"a lone CR ends a row", u"1\r2\r\"a\"b\r3"_qs, {"n:1", "n:2", "t:a", "n:3"}},
        {"an empty item that ends a row", u"\"a\",\r\n\"b\""_qs, {"t:a", "t:", "t:b"}},
        {"an empty item after a lone CR or LF row end",
         u"1,\r2,  \n3"_qs,
         {"n:1", "t:", "n:2", "t:", "n:3"}},
        {"an empty item that ends the file", u"1,"_qs, {"n:1", "t:"}},
        {"spaces before an item are skipped", u"  7,   \"a b\"\r\n"_qs, {"n:7", "t:a b"}},
        {"trailing spaces of a bare item are dropped", u"abc  ,12  \r\n"_qs, {"t:abc", "n:12"}},
        {"the rest after a closing quote is skipped", u"\"ab\"cd,3\r\n"_qs, {"t:ab", "n:3"}},
        {"a quoted comma stays in the text", u"\"a,b\",1"_qs, {"t:a,b", "n:1"}},
        {"a quoted number is a text", u"\"12\""_qs, {"t:12"}},
        {"an unclosed quote runs to the end", u"\"abc"_qs, {"t:abc"}},
        {"a bare text", u"12a,*** pass !! ***"_qs, {"t:12a", "t:*** pass !! ***"}},
        {"an empty item between commas", u"1,,2"_qs, {"n:1", "t:", "n:2"}},
        {"exponent and sign", u"+3,1e3,-0"_qs, {"n:3", "n:1000", "n:0"}},
        {"not numbers",
         u"inf,nan,0x10,1e999,--1"_qs,
         {"t:inf", "t:nan", "t:0x10", "t:1e999", "t:--1"}},
        {"blank lines hold no item", u"\r\n\r\n1\r\n\r\n"_qs, {"n:1"}},
        {"an empty file", u""_qs, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so one broken rule does not hide the cases after it; the
        // trace names the case.
        EXPECT_EQ(readAll(c.text), c.items);
    }
}

// Reads every row of `text`, each rendered as its items joined by "|".
QStringList readRows(const QString &text)
{
    RecordReader reader(text);
    QStringList rows;
    // Blank lines never reach this loop as empty rows: nextRow() passes over them and gives an
    // empty optional at the end of the text.
    while (const auto row = reader.nextRow()) {
        QStringList items;
        for (const RecordItem &item : *row)
            items.append(item.isNumber() ? formatRecordNumber(item.number()) : item.text());
        // An empty last item leaves a trailing bar, so "a|" is told apart from a row that holds
        // just "a".
        rows.append(items.join(u'|'));
    }
    return rows;
}

TEST(RecordReader, ReadsRowByRow)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList rows;
    };
    // A line end counts only outside quotes. In the fourth case the CR LF between a and b belongs
    // to the text, and the row goes on to the 1 after the comma.
    const Case cases[] = {
        {"every kind of line end", u"1,2\r\n3\n4,5,6\r7"_qs, {"1|2", "3", "4|5|6", "7"}},
        {"blank lines are no rows", u"\r\n1\r\n\r\n\r\r2\n\n"_qs, {"1", "2"}},
        {"a row that ends in a comma has an empty last item", u"\"a\",\r\n\"b\""_qs, {"a|", "b"}},
        {"a quoted line end stays inside its row", u"\"a\r\nb\",1\r\n2"_qs, {"a\r\nb|1", "2"}},
        {"a row of spaces", u"1\r\n   \r\n2"_qs, {"1", "2"}},
        {"an empty file", u""_qs, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readRows(c.text), c.rows);
    }
}

// Item calls and row calls advance one shared position, so a row call after an item call gives
// what is left of that row.
TEST(RecordReader, RowsAndItemsMixOnOneReader)
{
    RecordReader reader(u"1,2,3\r\n4,5\r\n6"_qs);
    // Taking the 1 also takes its comma; otherwise the row read next would begin with an empty
    // item.
    EXPECT_EQ(reader.nextNumber(), std::optional<double>(1));
    // The rest of the first row.
    EXPECT_EQ(reader.nextRow(), (std::optional<QList<RecordItem>>({RecordItem(2), RecordItem(3)})));
    EXPECT_EQ(reader.nextRow(), (std::optional<QList<RecordItem>>({RecordItem(4), RecordItem(5)})));
    // The last item has no line end after it; the end of the text closes it just as well.
    EXPECT_EQ(reader.nextNumber(), std::optional<double>(6));
    EXPECT_FALSE(reader.nextRow().has_value());
}

// A refused item is still used up: the text "x" is gone after the failed nextNumber(), and the
// reader stands at the end.
TEST(RecordReader, ReportsMissingAndNonNumericItems)
{
    RecordReader reader(u"5,\"x\"\r\n"_qs);
    EXPECT_EQ(reader.nextNumber(), std::optional<double>(5));
    EXPECT_FALSE(reader.nextNumber().has_value()); // a text where a number is asked for
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.nextNumber().has_value()); // past the last item
    EXPECT_FALSE(reader.next().has_value());
}

TEST(RecordWriter, WritesRowsInCodePage932WithCrLf)
{
    // The writer works on a pointer to the buffer, which therefore is declared first and outlives
    // it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RecordWriter writer(&buffer);
    ASSERT_TRUE(writer.writeRow({RecordItem(1), RecordItem(u"あ\"い"_qs), RecordItem(2.5)}));
    ASSERT_TRUE(writer.writeRow({RecordItem(u"**"_qs)}));
    // 82 A0 and 82 A2 are あ and い. The quote inside the text goes out as it is, not doubled, and
    // numbers carry no quotes.
    EXPECT_EQ(buffer.data(), QByteArray("1,\"\x82\xA0\"\x82\xA2\",2.5\r\n\"**\"\r\n"));
}

TEST(RecordNumber, WholeNumbersArePlainExactDecimals)
{
    struct Case
    {
        double value;
        const char *text;
    };
    // 9007199254740993 is 2^53 + 1, which no double can hold, so the literal is already
    // 9007199254740992 before it is formatted. Negative zero loses its sign.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {99999, "99999"},
        {-7, "-7"},
        {1e20, "100000000000000000000"},
        {std::ldexp(1.0, 70), "1180591620717411303424"},
        {9007199254740993.0, "9007199254740992"}, // the nearest double
        {1e23, "99999999999999991611392"},        // exact, not the shortest form
        {0.5, "0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatRecordNumber(c.value), QString::fromLatin1(c.text));
    }
}

TEST(RecordNumber, WholeNumbersUpTo1e300SurviveWriteAndRead)
{
    // Runs 1, 8, 59 and so on through every order of magnitude. From 2^53 up each double is whole
    // anyway, and floor changes nothing.
    for (double value = 1; value < 1e300; value = std::floor(value * 7.3 + 1)) {
        SCOPED_TRACE(value);
        const QString row = formatRecordRow({RecordItem(value)});
        // The reader accepts exponents, so a row such as 1e20 would pass the comparison below;
        // only this check holds the writer to plain digits.
        ASSERT_FALSE(row.contains(u'e'));
        RecordReader reader(row);
        EXPECT_EQ(reader.nextNumber(), std::optional<double>(value));
    }
    // The loop stops short of its limit, so the limit itself is tried here.
    RecordReader reader(formatRecordRow({RecordItem(1e300)}));
    EXPECT_EQ(reader.nextNumber(), std::optional<double>(1e300));
}

TEST(RecordFile, TextsSurviveWriteAndReadThroughCodePage932)
{
    // Full-width and plain spaces, old kana, punctuation and an empty text, closed by a number to
    // show that the type survives too.
    const QList<RecordItem> row = {RecordItem(u"秋の田の　かりほの庵の"_qs),
                                   RecordItem(u"あきのたの かりほのいほの"_qs), RecordItem(u""_qs),
                                   RecordItem(u"ゐゑを・ー～"_qs), RecordItem(42)};
    const QByteArray bytes = codepage932::encode(formatRecordRow(row));
    RecordReader reader = RecordReader::fromBytes(bytes);
    for (const RecordItem &expected : row) {
        const auto item = reader.next();
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(*item, expected);
    }
    // The end of the row must not count as one more, empty item.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.hadUndecodableBytes());
}

} // namespace
