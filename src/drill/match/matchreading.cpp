// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/match/matchreading.h"

#include "drill/randomsource.h"

// Hands out cards one at a time, dealing a fresh match and clearing the read marks whenever the
// order runs out.
MatchReading::MatchReading(const QList<PoemRecord> &poems) : m_rule(poems) {}

MatchReading::Read MatchReading::next(RandomSource &random)
{
    if (m_deal.order.isEmpty() || m_position == m_deal.order.size()) {
        m_deal = dealMatch(newMatchSeed(random), m_rule.count());
        m_read = QList<bool>(m_rule.count(), false);
        m_position = 0;
    }
    Read read;
    read.card = m_deal.order.at(m_position);
    // Measured before the card is marked read, while it still counts among the unread.
    read.kimarijiLength = m_rule.lengths(m_read).value(read.card);
    m_read[read.card] = true;
    ++m_position;
    return read;
}
