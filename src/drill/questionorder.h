// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Decides the next question in place of the weighted draw, as a 札流し does.
class QuestionOrder
{
public:
    virtual ~QuestionOrder() = default;
    /// The poem to ask next, 0..99; -1 leaves it to the weighted draw.
    virtual int nextPoem() = 0;
    /// How far the order has gone, for the caption, e.g. 「12 / 50」; empty for nothing.
    virtual QString progressText() const = 0;
};
