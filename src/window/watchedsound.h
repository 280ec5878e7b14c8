// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sound.h"

#include <functional>

/// Tones and pauses of another `Sound`, with word after each one that it has ended.
class WatchedSound : public Sound
{
public:
    /// Plays through `sound` and calls `ended` when each tone or pause is over.
    WatchedSound(Sound &sound, std::function<void()> ended)
        : m_sound(sound), m_ended(std::move(ended))
    {
    }

    void Beep(int frequency, int milliseconds) override
    {
        m_sound.Beep(frequency, milliseconds);
        m_ended();
    }

    void Sleep(int milliseconds) override
    {
        m_sound.Sleep(milliseconds);
        m_ended();
    }

private:
    Sound &m_sound;
    std::function<void()> m_ended;
};
