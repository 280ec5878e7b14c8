// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One row of the 五色百人一首 table: a poem number and the colour of its card.
struct GoshikiRow
{
    int number{0};
    QString colour;

    bool operator==(const GoshikiRow &) const = default;
};

/// The table as data/goshiki.tsv gives it, row by row; compiled in when the program is built.
QList<GoshikiRow> goshikiTable();

/// The five colours, in the order the game names them: 青, 桃, 黄, 緑, 橙.
QStringList goshikiColours();

/// The colour of the poem numbered `number`, or an empty text when the table has none for it.
QString goshikiColour(int number);
