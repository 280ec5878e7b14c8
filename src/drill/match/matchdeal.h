// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class RandomSource;

/// Where a card lies in a match.
enum class FieldSide
{
    Own,
    Opponent,
    Dead
};

/// One match as a seed deals it: the reading order of all the cards and, as the cards are dealt
/// in a match, 25 on each side with the rest 空札.
struct MatchDeal
{
    /// How many cards each side gets.
    static constexpr int sideCards = 25;

    quint64 seed{0};
    QList<int> order;    ///< card indexes, in the order they are read
    QList<int> own;      ///< 自陣, in the order dealt
    QList<int> opponent; ///< 敵陣, in the order dealt

    /// Which side card `poem` lies on; 空札 for a card on neither.
    FieldSide sideOf(int poem) const;
    bool onField(int poem) const { return sideOf(poem) != FieldSide::Dead; }
};

/// Deals a match of `cards` cards from `seed`: one generator shuffles the reading order, then
/// the deck the field is dealt from (the first 25 to 自陣, the next 25 to 敵陣).
MatchDeal dealMatch(quint64 seed, int cards);

/// The seed in the text a learner typed: decimal digits, half- or full-width, with spaces around
/// allowed, at most 18 digits. Nothing for an empty or any other text.
std::optional<quint64> parseMatchSeed(const QString &text);

/// A new seed of at most nine digits, short enough to note down and type in again.
quint64 newMatchSeed(RandomSource &random);
