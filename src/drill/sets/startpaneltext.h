// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sets/drillsetchoice.h"

#include <QList>
#include <QString>

struct DrillSetContext;

/// The choice as the learner means it: 全札 ticked together with narrower sets leaves the narrower
/// ones, since nobody ticks a set to drill all hundred; 全札 alone, or nothing, is the hundred.
DrillSetChoice narrowedChoice(const DrillSetChoice &choice);

/// The start panel's line of the active 出題範囲 and its size, e.g.
/// 「出題範囲：一字決まり（7枚）」, counted over the narrowed choice. A choice that holds no poem
/// now drills the hundred, and says so.
QString drillSetLine(const DrillSetChoice &choice, const DrillSetContext &context);

/// Whether the start panel hints at 友札判定: it is off, and a poem of the narrowed choice has an
/// answer that another poem's agrees with over the judged length, in either mode.
bool tomofudaHintApplies(const DrillSetChoice &choice, const DrillSetContext &context,
                         bool tomofudaJudging);

/// The hint's text.
QString tomofudaHintText();
