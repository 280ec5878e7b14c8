// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/tickseconds.h"

#include <cmath>

QString tickSeconds(qint64 ticks)
{
    // Whole-number arithmetic: a tick count is an exact number of hundredths.
    const QString sign = ticks < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = ticks < 0 ? -ticks : ticks;
    return sign + QStringLiteral("%1.%2")
                      .arg(magnitude / 100)
                      .arg(int(magnitude % 100), 2, 10, QChar(u'0'));
}

QString tickSeconds(double ticks)
{
    return tickSeconds(static_cast<qint64>(std::llround(ticks)));
}
