#pragma once

#include "drill/sound.h"

#include <memory>
#include <thread>

/// Tones through the PulseAudio sound server, and pauses on the calling thread.
///
/// One worker thread makes the connection once, at construction, and plays every tone, so the
/// caller never waits for the server longer than the tone itself lasts. Without a reachable
/// server, or once the connection breaks, every tone is silent but keeps its length.
class PulseSound : public Sound
{
public:
    /// Starts connecting to the sound server in the background and returns at once.
    PulseSound();
    /// Closes the connection. A server that no longer answers delays this by two seconds at most.
    ~PulseSound() override;

    PulseSound(const PulseSound &) = delete;
    PulseSound &operator=(const PulseSound &) = delete;

    /// Plays a sine of `frequency` hertz for `milliseconds` and returns once it has sounded; in
    /// silence when no server can play it. Never returns before `milliseconds` have passed.
    void Beep(int frequency, int milliseconds) override;
    /// Blocks the calling thread for `milliseconds`.
    void Sleep(int milliseconds) override;

private:
    struct Channel;

    std::shared_ptr<Channel> m_channel;
    std::thread m_worker;
};
