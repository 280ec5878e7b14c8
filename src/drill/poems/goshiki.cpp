// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/poems/goshiki.h"

// Names the five card colours and finds a poem's colour by scanning a table fetched once, at the
// first lookup.
QStringList goshikiColours()
{
    return {u"青"_qs, u"桃"_qs, u"黄"_qs, u"緑"_qs, u"橙"_qs};
}

QString goshikiColour(int number)
{
    static const QList<GoshikiRow> table = goshikiTable();
    for (const GoshikiRow &row : table) {
        if (row.number == number)
            return row.colour;
    }
    return {};
}
