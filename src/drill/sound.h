// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Tones. Playing one never waits: the drill's pauses are timers of its own.
class Sound
{
public:
    virtual ~Sound() = default;

    /// Starts a tone of `frequency` hertz for `milliseconds` after any tone still queued, and
    /// returns at once.
    virtual void Beep(int frequency, int milliseconds) = 0;
};
