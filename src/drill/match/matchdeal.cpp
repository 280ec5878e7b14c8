// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/match/matchdeal.h"

#include "drill/match/matchrandom.h"
#include "drill/randomsource.h"

#include <algorithm>
#include <numeric>

namespace {

// Turns a seed into a reading order and a field, and gets seeds from typed text or at random.
// dealMatch passes one generator through two calls of this shuffle, so the second depends on the
// draws of the first. Each step swaps the last open place with one at or below it, itself
// included.
QList<int> shuffled(int cards, MatchRandom &random)
{
    QList<int> deck(std::max(cards, 0));
    std::iota(deck.begin(), deck.end(), 0);
    for (qsizetype i = deck.size() - 1; i > 0; --i)
        std::swap(deck[i], deck[random.below(static_cast<int>(i) + 1)]);
    return deck;
}

} // namespace

FieldSide MatchDeal::sideOf(int poem) const
{
    if (own.contains(poem))
        return FieldSide::Own;
    if (opponent.contains(poem))
        return FieldSide::Opponent;
    return FieldSide::Dead;
}

MatchDeal dealMatch(quint64 seed, int cards)
{
    MatchRandom random(seed);
    MatchDeal deal;
    deal.seed = seed;
    deal.order = shuffled(cards, random);
    // Drawn after the reading order; swapping the two shuffles would change the match every seed
    // gives.
    const QList<int> deck = shuffled(cards, random);
    // A small deck is split evenly: 31 cards give 15 a side and leave one 空札, while 100 give 25 a
    // side and leave 50.
    const qsizetype side = std::min<qsizetype>(MatchDeal::sideCards, deck.size() / 2);
    deal.own = deck.first(side);
    deal.opponent = deck.mid(side, side);
    return deal;
}

std::optional<quint64> parseMatchSeed(const QString &text)
{
    constexpr qsizetype mostDigits = 18; // below 2^64 whatever the digits
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > mostDigits)
        return std::nullopt;
    quint64 seed = 0;
    for (QChar c : trimmed) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'０' && c <= u'９')
            digit = c.unicode() - u'０';
        if (digit < 0)
            return std::nullopt;
        seed = seed * 10 + static_cast<quint64>(digit);
    }
    return seed;
}

quint64 newMatchSeed(RandomSource &random)
{
    constexpr double seeds = 1e9;
    const double drawn = random.fraction() * seeds;
    // Negative draws are raised to 0 before the unsigned cast, and a fraction of 1.0 is held at
    // 999999999.
    return std::clamp(static_cast<quint64>(std::max(drawn, 0.0)), quint64{0},
                      static_cast<quint64>(seeds) - 1);
}
