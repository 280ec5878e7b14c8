// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/drillclock.h"

class QObject;

/// The drill's timers as precise QTimers of the window's event loop, children of `owner`, each
/// with its name as object name (the ticks' timer is `Timer1`).
class EventLoopClock : public DrillClock
{
public:
    explicit EventLoopClock(QObject *owner) : m_owner(owner) {}

    std::unique_ptr<DrillTimer> makeTimer(const char *name, Repeat repeat,
                                          std::function<void()> due) override;

private:
    QObject *m_owner;
};
