// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/weightrules.h"

#include "base/facts.h"

#include <algorithm>
#include <cmath>

double raisedWeight(double weight)
{
    // Floored before the cap: 11 gives 13, while 4 stays 4.
    return std::min(std::floor(1.2 * weight), maximumWeight);
}

double averagedWeight(double weight, qint64 ticks)
{
    // Ticks 8 and weight 5 give 6.
    return std::min(std::floor((static_cast<double>(ticks) + weight) / 2), maximumWeight);
}
