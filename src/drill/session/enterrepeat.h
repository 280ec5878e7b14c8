// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

/// Tells a held Enter's repeats from fresh presses, so that a held Enter judges once. A repeat is
/// told by the window system's flag, by a press while Enter is still down (a window system that
/// sends no release between repeats), or by a press stamped with its release (one that sends
/// both at once).
class EnterRepeat
{
public:
    /// An Enter press; true when it is a fresh one.
    bool press(bool autoRepeat, quint64 stamp)
    {
        const bool repeated =
            autoRepeat || m_down || (stamp != 0 && m_releasedAt && stamp == m_releasedAt);
        m_down = true;
        return !repeated;
    }

    /// An Enter release; a repeat's own release keeps the key down.
    void release(bool autoRepeat, quint64 stamp)
    {
        if (autoRepeat)
            return;
        m_down = false;
        m_releasedAt = stamp;
    }

    /// The keys went elsewhere: a release there is never seen, so Enter counts as up.
    void forget()
    {
        m_down = false;
        m_releasedAt = 0;
    }

private:
    bool m_down{false};
    quint64 m_releasedAt{0};
};
