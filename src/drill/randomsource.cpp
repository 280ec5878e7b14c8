// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/randomsource.h"

#include <chrono>

void ClockSeededRandom::seedFromClock()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    m_engine.seed(static_cast<std::mt19937_64::result_type>(now));
}

double ClockSeededRandom::fraction()
{
    // 53 random bits make every double in [0, 1) on the grid 2^-53 equally likely, and never 1.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}
