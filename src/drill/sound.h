// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Tones and pauses. Both block the caller until they end, so no timer tick is counted meanwhile.
class Sound
{
public:
    virtual ~Sound() = default;

    /// Sounds a tone of `frequency` hertz for `milliseconds` and returns when it has sounded.
    virtual void Beep(int frequency, int milliseconds) = 0;
    /// Blocks the thread for `milliseconds`.
    virtual void Sleep(int milliseconds) = 0;
};
