// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/mapcolours.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Blue through a pale middle to orange, as the colour-blind-safe diverging scales are made.
const QColor strong(0x21, 0x66, 0xac);
const QColor middle(0xf7, 0xf7, 0xf7);
const QColor weak(0xe6, 0x61, 0x01);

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

QColor notYetRightColour()
{
    return QColor(0xb2, 0xab, 0xd2);
}

QColor textColourOn(const QColor &background)
{
    // The relative luminance of the background, by the sRGB weights; light enough for black text
    // where black contrasts more than white.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(background.red()) +
                             0.7152 * linear(background.green()) +
                             0.0722 * linear(background.blue());
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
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
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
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
