// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/median.h"

#include <algorithm>

// Finds the middle by partial selection in its own copy of the list.
std::optional<double> median(QList<qint64> values)
{
    if (values.isEmpty())
        return std::nullopt;
    const qsizetype middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const qint64 upper = values[middle];
    if (values.size() % 2 == 1)
        return double(upper);
    // Everything before middle is now no larger than upper, so its maximum is the lower middle: 3
    // in 9, 1, 5, 3.
    const qint64 lower = *std::max_element(values.begin(), values.begin() + middle);
    return (double(lower) + double(upper)) / 2;
}
