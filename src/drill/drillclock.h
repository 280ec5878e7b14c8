// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

/// One timer of the drill: when started, calls its function after the interval, once or every
/// interval until stopped. Starting a running timer starts it anew.
class DrillTimer
{
public:
    virtual ~DrillTimer() = default;
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

/// Where the drill's time comes from: the window's event loop, or a test's hand.
class DrillClock
{
public:
    enum class Repeat
    {
        Once,
        Every
    };

    virtual ~DrillClock() = default;
    /// A timer named `name` that calls `due` on the caller's thread, never inside start().
    virtual std::unique_ptr<DrillTimer> makeTimer(const char *name, Repeat repeat,
                                                  std::function<void()> due) = 0;
};
