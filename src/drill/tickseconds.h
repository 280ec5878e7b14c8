// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

/// Ticks of the 10 ms timer as seconds with two decimals ("1.23"), exact for every count.
QString tickSeconds(qint64 ticks);

/// A median of ticks, which may fall between two counts, as seconds with two decimals, rounded.
QString tickSeconds(double ticks);
