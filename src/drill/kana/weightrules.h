// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// How an answer moves its poem's weight. The judging itself is `answerMatches` (judgedform.h).

/// A wrong answer's or an お手つき's weight: a fifth more, capped, so that the hundred weights
/// still add up exactly and never to infinity.
double raisedWeight(double weight);

/// A correct answer's weight: the mean of the weight before and the answer's ticks, capped.
double averagedWeight(double weight, qint64 ticks);
