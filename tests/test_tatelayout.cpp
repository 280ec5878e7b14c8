// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/poems/tatelayout.h"

#include <gtest/gtest.h>

namespace {

// Checks that tatelayout fills a five-by-five card column by column from the right, pads it with
// full-width spaces and ends each row, the last included, with CRLF.
QString lines(std::initializer_list<const char16_t *> rows)
{
    QString card;
    for (const char16_t *row : rows)
        card += QString::fromUtf16(row) + QStringLiteral("\r\n");
    return card;
}

TEST(Tatelayout, FillsFiveColumnsFromTheRight)
{
    struct Case
    {
        const char *name;
        QString text;
        QString card;
    };
    // Character i lands in row i % 5, column i / 5 from the right: か, i = 5, tops the second
    // column.
    const Case cases[] = {
        {"fourteen characters", u"あいうえおかきくけこさしすせ"_qs,
         lines({u"　　さかあ", u"　　しきい", u"　　すくう", u"　　せけえ", u"　　　こお"})},
        {"empty", u""_qs,
         lines({u"　　　　　", u"　　　　　", u"　　　　　", u"　　　　　", u"　　　　　"})},
        {"thirty characters show their first 25", u"abcdefghijklmnopqrstuvwxyz0123"_qs,
         lines({u"upkfa", u"vqlgb", u"wrmhc", u"xsnid", u"ytoje"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString card = tatelayout(c.text);
        EXPECT_EQ(card, c.card);
        // Five rows of five UTF-16 units plus CRLF: 5 * (5 + 2) = 35, even for empty text.
        EXPECT_EQ(card.size(), 35);
    }
}

} // namespace
