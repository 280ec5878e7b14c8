// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>

#include <optional>

/// The colour of a cell with no figure: a poem never played.
QColor unplayedColour();

/// The one scale from strong (0) through a middle yellow (0.5) to weak (1).
QColor scaleColour(double t);

/// Each value's colour on the scale, placed by its logarithm between the smallest and the largest
/// value given (all in the middle when they are equal); grey for none. Small values are strong.
QList<QColor> cellColours(const QList<std::optional<double>> &values);
