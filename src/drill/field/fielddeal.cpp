// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/field/fielddeal.h"

#include <algorithm>

namespace {

/// How many of `count` cards each of the three rows takes: the back row the most, as players
/// lay them.
QList<int> rowSizes(int count)
{
    QList<int> sizes(FieldDeal::rows, count / FieldDeal::rows);
    // The remainder goes to the back row first, then the middle: 25 cards lie 8, 8, 9 from the
    // front, 10 lie 3, 3, 4. It is at most 2, so the front row gets none of it.
    for (int extra = count % FieldDeal::rows, row = FieldDeal::rows - 1; extra > 0; --extra, --row)
        ++sizes[row];
    return sizes;
}

// Card and spot are appended in step, because one index must mean the same place in both lists.
void lay(FieldDeal &deal, const QList<int> &cards, FieldSide side)
{
    const QList<int> sizes = rowSizes(int(cards.size()));
    qsizetype next = 0;
    for (int row = 0; row < FieldDeal::rows; ++row) {
        for (int column = 0; column < sizes[row]; ++column) {
            deal.card.append(cards[next++]);
            deal.spots.append({side, row, column});
        }
    }
}

} // namespace

int ownCards(FieldSize size)
{
    switch (size) {
    case FieldSize::Own10:
        return 10;
    case FieldSize::Own15:
        return 15;
    case FieldSize::Match:
    case FieldSize::Own25:
        break;
    }
    return MatchDeal::sideCards;
}

int opponentCards(FieldSize size)
{
    return size == FieldSize::Match ? MatchDeal::sideCards : 0;
}

FieldSide FieldDeal::sideOf(int poem) const
{
    const qsizetype spot = spotOf(poem);
    return spot < 0 ? FieldSide::Dead : spots[spot].side;
}

int FieldDeal::count(FieldSide side) const
{
    int n = 0;
    // An emptied spot keeps its side but holds -1, so it is passed over here, while columns still
    // counts it and the rows keep their width.
    for (qsizetype i = 0; i < card.size(); ++i)
        n += card[i] >= 0 && spots[i].side == side;
    return n;
}

int FieldDeal::columns(FieldSide side, int row) const
{
    int n = 0;
    for (const FieldSpot &spot : spots)
        n += spot.side == side && spot.row == row;
    return n;
}

FieldDeal dealField(quint64 seed, FieldSize size, int cards)
{
    const MatchDeal match = dealMatch(seed, cards);
    FieldDeal deal;
    deal.seed = seed;
    deal.size = size;
    deal.order = match.order;
    const QList<int> deck = match.own + match.opponent;
    // A small deck is halved: 16 cards with Own10 lay 8. Cards beyond both shares stay in the
    // reading order without a spot, so sideOf gives Dead for them.
    const qsizetype own = std::min<qsizetype>(ownCards(size), deck.size() / 2);
    const qsizetype opponent = std::min<qsizetype>(opponentCards(size), deck.size() - own);
    lay(deal, deck.first(own), FieldSide::Own);
    lay(deal, deck.mid(own, opponent), FieldSide::Opponent);
    return deal;
}
