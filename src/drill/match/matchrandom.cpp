// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/match/matchrandom.h"

quint64 MatchRandom::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int MatchRandom::below(int bound)
{
    if (bound <= 0)
        return 0;
    const auto range = static_cast<quint64>(bound);
    // Draws below this would make the low values likelier; it is 2^64 mod range.
    const quint64 threshold = (0 - range) % range;
    for (;;) {
        const quint64 r = next();
        if (r >= threshold)
            return static_cast<int>(r % range);
    }
}
