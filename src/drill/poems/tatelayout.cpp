// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/poems/tatelayout.h"

// Lays text out as a vertical card by reading cell 5 * column + row, rightmost column first: the
// top line shows cells 20, 15, 10, 5, 0.
QString tatelayout(const QString &str)
{
    constexpr qsizetype side = 5;
    constexpr QChar fill(0x3000);

    QString cells = str;
    while (cells.size() < 40)
        cells += fill;

    QString card;
    card.reserve(side * (side + 2));
    for (qsizetype row = 0; row < side; ++row) {
        for (qsizetype column = side - 1; column >= 0; --column)
            card += cells[side * column + row];
        card += u"\r\n";
    }
    return card;
}
