// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sound.h"

#include <memory>
#include <mutex>
#include <thread>

/// Tones through the PulseAudio sound server, queued and played back to back.
///
/// One worker thread makes the connection once and plays every tone, so the caller never waits
/// for the server or the tone. Without a reachable server, or once the connection breaks, every
/// tone is silent. The destructor stops the tone being played within a few hundredths of a second.
class PulseSound : public Sound
{
public:
    /// When the worker starts connecting: at construction, or at the first connect() or Beep.
    enum class Connect
    {
        Now,
        OnRequest
    };

    /// Starts connecting to the sound server in the background, unless told to wait for a request,
    /// and returns at once.
    explicit PulseSound(Connect when = Connect::Now);
    /// Closes the connection. A server that no longer answers delays this by two seconds at most.
    ~PulseSound() override;

    PulseSound(const PulseSound &) = delete;
    PulseSound &operator=(const PulseSound &) = delete;

    /// Starts connecting in the background if that has not begun yet; returns at once.
    void connect();

    /// Queues a sine of `frequency` hertz for `milliseconds` after the tones still queued and
    /// returns at once; it is silent when no server can play it.
    void Beep(int frequency, int milliseconds) override;
    /// Whether the worker is playing a tone or has one queued.
    bool busy() const;

private:
    struct Channel;

    std::shared_ptr<Channel> m_channel;
    std::once_flag m_started;
    std::thread m_worker;
};
