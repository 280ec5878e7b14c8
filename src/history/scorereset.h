// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/facts.h"

#include <QDateTime>
#include <QList>

/// One reset of the scores: when it was made and every poem's weight as it was before, in poem
/// order. Every weight was set back to `weightAfter`.
struct ScoreReset
{
    QDateTime at;
    QList<double> weightsBefore;
    double weightAfter{unplayedWeight};
};
