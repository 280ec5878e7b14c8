// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A clock that moves only when the test says so: every timer due on the way fires in the order
// of its due time, the earliest made first among equals.

#include "drill/drillclock.h"

#include <QtGlobal>

#include <algorithm>
#include <string>
#include <vector>

class FakeClock : public DrillClock
{
public:
    class Timer : public DrillTimer
    {
    public:
        Timer(FakeClock &clock, const char *name, Repeat repeat, std::function<void()> due)
            : name(name), m_clock(clock), m_repeat(repeat), m_due(std::move(due))
        {
            m_clock.m_timers.push_back(this);
        }
        ~Timer() override { std::erase(m_clock.m_timers, this); }

        void start(int milliseconds) override
        {
            m_active = true;
            m_interval = std::max(milliseconds, 0);
            m_dueAt = m_clock.now() + m_interval;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        const std::string name;

    private:
        friend class FakeClock;
        FakeClock &m_clock;
        Repeat m_repeat;
        std::function<void()> m_due;
        bool m_active{false};
        int m_interval{0};
        qint64 m_dueAt{0};
    };

    std::unique_ptr<DrillTimer> makeTimer(const char *name, Repeat repeat,
                                          std::function<void()> due) override
    {
        return std::make_unique<Timer>(*this, name, repeat, std::move(due));
    }

    qint64 now() const { return m_now; }

    /// Moves the clock on by `milliseconds`, firing every timer that falls due meanwhile.
    void advance(qint64 milliseconds)
    {
        const qint64 target = m_now + milliseconds;
        while (Timer *next = nextDue(target)) {
            m_now = next->m_dueAt;
            if (next->m_repeat == Repeat::Every && next->m_interval > 0)
                next->m_dueAt += next->m_interval;
            else
                next->m_active = false;
            next->m_due();
        }
        m_now = target;
    }

    /// The timer named `name`, whether it runs or not; null when none has that name.
    const Timer *timer(const std::string &name) const
    {
        for (const Timer *t : m_timers) {
            if (t->name == name)
                return t;
        }
        return nullptr;
    }

private:
    Timer *nextDue(qint64 target) const
    {
        Timer *next = nullptr;
        for (Timer *t : m_timers) {
            if (t->m_active && t->m_dueAt <= target && (!next || t->m_dueAt < next->m_dueAt))
                next = t;
        }
        return next;
    }

    qint64 m_now{0};
    std::vector<Timer *> m_timers;
};
