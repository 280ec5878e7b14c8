// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// The generator behind a match's deal: SplitMix64 (a 64-bit counter stepped by the golden ratio
/// and mixed by two multiply-xorshift rounds). It is ours and fully specified, so a seed gives the
/// same match on every platform and every build, and a learner can replay a match by its seed.
class MatchRandom
{
public:
    explicit MatchRandom(quint64 seed) : m_state(seed) {}

    /// The next 64 bits.
    quint64 next();

    /// A whole number in [0, bound), every value equally likely; 0 when `bound` is not positive.
    int below(int bound);

private:
    quint64 m_state{0};
};
