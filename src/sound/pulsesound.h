// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sound.h"
#include "sound/phraseplayer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

/// Tones through the PulseAudio sound server, queued and played back to back.
///
/// One worker thread makes the connection once and plays every tone, so the caller never waits
/// for the server or the tone. Without a reachable server, or once the connection breaks, every
/// tone is silent. The destructor stops the tone being played within a few hundredths of a second.
class PulseSound : public Sound, public PhrasePlayer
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
    void connect() override;

    /// Queues a sine of `frequency` hertz for `milliseconds` after the tones still queued and
    /// returns at once; it is silent when no server can play it.
    void Beep(int frequency, int milliseconds) override;
    /// Queues a phrase, 48 kHz 16-bit mono, after whatever is queued, tones and phrases sharing
    /// the one queue so that they never overlap; returns at once. `started` is called once, on
    /// the worker, with the moment the first sample will be heard (the moment it is handed to
    /// the server plus the server's latency), or with nothing when the phrase will not sound.
    void play(Samples samples, Started started) override;
    /// Drops the phrases queued and cuts the one playing short (within 20 ms); tones stay.
    void cutPhrases() override;
    /// Whether the connection to the server is made, and whether it is still being made.
    bool connected() const override;
    bool connecting() const override;
    /// Whether the worker is playing a tone or has one queued.
    bool busy() const;

private:
    struct Channel;

    std::shared_ptr<Channel> m_channel;
    std::once_flag m_started;
    std::thread m_worker;
};
