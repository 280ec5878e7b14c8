// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <QtGlobal>

// How an answer is judged and how it moves its poem's weight.

/// Whether `typed`, in modern kana, is `expected` over the first `judged` characters.
bool answerMatches(QStringView expected, QStringView typed, int judged);

/// A wrong answer's or an お手つき's weight: a fifth more, capped, so that the hundred weights
/// still add up exactly and never to infinity.
double raisedWeight(double weight);

/// A correct answer's weight: the mean of the weight before and the answer's ticks, capped.
double averagedWeight(double weight, qint64 ticks);
