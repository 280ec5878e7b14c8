// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/codepage932.h"
#include "base/recordfile.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage932, EncodesAndDecodesJapanese)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {u"あ"_qs, "\x82\xA0"},   {u"ミロカサ"_qs, "\x83\x7E\x83\x8D\x83\x4A\x83\x54"},
        {u"　"_qs, "\x81\x40"}, // ideographic space
        {u"～"_qs, "\x81\x60"}, // full-width tilde, as Windows maps it
        {u"ｱ"_qs, "\xB1"},      // half-width katakana: one byte
        {u"a,\r\n"_qs, "a,\r\n"}, {u""_qs, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(codepage932::encode(c.text), c.bytes);
        EXPECT_EQ(codepage932::decode(c.bytes), c.text);
    }
}

TEST(CodePage932, CharactersItCannotHoldBecomeQuestionMarks)
{
    // U+00E9, an emoji (a surrogate pair, one character) and U+4E02 are not in code page 932.
    EXPECT_EQ(codepage932::encode(u"aé😀丂b"_qs), QByteArray("a???b"));
}

TEST(CodePage932, InvalidBytesDecodeAsReplacementCharacters)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"a lone lead byte at the end", "a\x82", u"a\uFFFD"_qs},
        {"a lead byte with a bad trail", "\x82\x20x", u"\uFFFD x"_qs},
        {"an unused byte", "\xFF\x82\xA0", u"\uFFFDあ"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codepage932::decode(c.bytes), c.text);
    }
    EXPECT_TRUE(RecordReader::fromBytes("1,\xFF\r\n").hadUndecodableBytes());
}

} // namespace
