// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/mapcolours.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor strong(0x1a, 0x98, 0x50);
const QColor middle(0xfe, 0xe0, 0x8b);
const QColor weak(0xd7, 0x30, 0x27);

QColor mix(const QColor &a, const QColor &b, double t)
{
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

} // namespace

QColor unplayedColour()
{
    return QColor(0xbd, 0xbd, 0xbd);
}

QColor scaleColour(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t <= 0.5 ? mix(strong, middle, t * 2) : mix(middle, weak, (t - 0.5) * 2);
}

QList<QColor> cellColours(const QList<std::optional<double>> &values)
{
    // Times and weights spread over decades, so their logarithms are what the eye compares.
    const auto logOf = [](double v) { return std::log(std::max(v, 1.0)); };
    double low = INFINITY;
    double high = -INFINITY;
    for (const std::optional<double> &v : values) {
        if (v) {
            low = std::min(low, logOf(*v));
            high = std::max(high, logOf(*v));
        }
    }
    QList<QColor> colours;
    for (const std::optional<double> &v : values) {
        if (!v)
            colours.append(unplayedColour());
        else if (high - low < 1e-12)
            colours.append(scaleColour(0.5));
        else
            colours.append(scaleColour((logOf(*v) - low) / (high - low)));
    }
    return colours;
}
