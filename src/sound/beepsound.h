// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sound.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// Tones through the Windows speaker function Beep.
///
/// Beep of the system blocks for the tone's length, so a worker thread of this class plays them:
/// Beep here queues the tone behind any still waiting and returns at once. Each tone keeps its
/// length even where the system returns early or cannot sound it (no speaker, or a frequency
/// outside 37 to 32767 hertz): the worker then waits out the rest in silence.
class BeepSound : public Sound
{
public:
    /// When the worker starts: at construction, or at the first connect() or Beep.
    enum class Connect
    {
        Now,
        OnRequest
    };

    /// What sounds one tone; the system's Beep unless a test gives another.
    using Player = std::function<void(int frequency, int milliseconds)>;

    explicit BeepSound(Connect when = Connect::Now, Player player = {});
    /// Drops the tones not yet begun. A tone still sounding delays this by two seconds at most.
    ~BeepSound() override;

    BeepSound(const BeepSound &) = delete;
    BeepSound &operator=(const BeepSound &) = delete;

    /// Starts the worker if it has not started yet; returns at once.
    void connect();

    /// Queues a tone of `frequency` hertz for `milliseconds`, to start when the tones before it
    /// have ended, and returns at once.
    void Beep(int frequency, int milliseconds) override;

private:
    struct Queue;

    std::shared_ptr<Queue> m_queue;
    std::once_flag m_started;
    std::thread m_worker;
};
