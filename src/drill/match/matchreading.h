// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/currentkimariji.h"
#include "drill/match/matchdeal.h"
#include "drill/poems/poemfile.h"

#include <QList>

class RandomSource;

/// 読み上げ表示 in a match's order: the cards read one after another in the order a seed deals,
/// each with its kimariji of the moment, over the cards read before it, as a player hears it late
/// in a match. After the last card a new match is dealt.
class MatchReading
{
public:
    /// The next card to read and how many kana decide it now; 0 for the last card left, which
    /// is decided before any sound.
    struct Read
    {
        int card{0};
        int kimarijiLength{0};
    };

    /// Readings over `poems`, the cards of every match.
    explicit MatchReading(const QList<PoemRecord> &poems);

    /// The next card of the match under way, or the first of a new one dealt from a seed drawn
    /// from `random` when none is under way or the last is over.
    Read next(RandomSource &random);

    /// The seed of the match under way; 0 before the first.
    quint64 seed() const { return m_deal.seed; }
    /// How many of the match's cards have been read, the one `next` gave last among them.
    int readCount() const { return int(m_position); }

private:
    CurrentKimariji m_rule;
    MatchDeal m_deal;
    QList<bool> m_read;
    qsizetype m_position{0};
};
