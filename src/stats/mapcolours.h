// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>

#include <optional>

// The card map's colours: one blue–orange scale, which keeps its order for every kind of colour
// vision, and two colours outside it.

/// The colour of a cell with no figure: a poem never played.
QColor unplayedColour();

/// The colour of a poem played but never answered right: only passes, wrong answers or
/// お手つき. It has no time to place on the scale, and it is not the same as slow; the map also
/// hatches it, so that it never rests on its hue alone.
QColor notYetRightColour();

/// The one scale from strong (0, blue) through a pale middle (0.5) to weak (1, orange).
QColor scaleColour(double t);

/// Each value's colour on the scale, placed by its logarithm between the smallest and the largest
/// value given (all in the middle when they are equal); grey for none. Small values are strong.
QList<QColor> cellColours(const QList<std::optional<double>> &values);

/// Black or white, whichever reads better on `background`.
QColor textColourOn(const QColor &background);
