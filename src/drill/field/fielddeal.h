// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/matchdeal.h"

#include <QList>
#include <QtGlobal>

/// How many cards lie on the field of 一人取り.
enum class FieldSize
{
    Match, ///< 自陣 25 and 敵陣 25, as in a match
    Own10, ///< 自陣 only, 10 cards
    Own15, ///< 自陣 only, 15 cards
    Own25, ///< 自陣 only, 25 cards
};

/// The cards each territory gets in a field of `size`.
int ownCards(FieldSize size);
int opponentCards(FieldSize size);

/// Where a card lies: its territory, its row (0 the row nearest the middle line, 2 the row
/// nearest its player) and its place in the row, counted from the left as the learner sees it.
struct FieldSpot
{
    FieldSide side{FieldSide::Dead};
    int row{0};
    int column{0};

    friend bool operator==(const FieldSpot &, const FieldSpot &) = default;
};

/// A field of 一人取り as a seed deals it: the reading order of every card, and the cards laid in
/// three rows on each side. The spots never move by themselves: a taken card leaves its spot
/// empty, and only a card sent across fills another.
struct FieldDeal
{
    static constexpr int rows = 3;

    quint64 seed{0};
    FieldSize size{FieldSize::Match};
    QList<int> order; ///< card indexes, in the order they are read (every card, 空札 too)
    QList<int> card;  ///< for each spot, the card lying there, or -1 for an empty spot
    QList<FieldSpot> spots;

    /// The spot of `poem`, or -1 when it lies on neither side (空札, taken or cleared).
    qsizetype spotOf(int poem) const { return card.indexOf(poem); }
    /// The side `poem` lies on; 空札 when it is not on the field.
    FieldSide sideOf(int poem) const;
    /// How many cards lie on `side`.
    int count(FieldSide side) const;
    /// How many spots row `row` of `side` has.
    int columns(FieldSide side, int row) const;
};

/// Deals the field of `size` over `cards` cards from `seed`: the reading order and the deck of
/// a match of that seed (`dealMatch`), the first cards of the deck to 自陣, the next to 敵陣,
/// each side laid in its rows from the front row on.
FieldDeal dealField(quint64 seed, FieldSize size, int cards);
