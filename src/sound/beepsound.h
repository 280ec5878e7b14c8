// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sound.h"
#include "sound/phraseplayer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// Tones through the Windows speaker function Beep, and the voice's phrases through the system's
/// wave output, in one queue.
///
/// Beep of the system blocks for the tone's length, so a worker thread of this class plays them:
/// Beep here queues the tone behind any still waiting and returns at once. Each tone keeps its
/// length even where the system returns early or cannot sound it (no speaker, or a frequency
/// outside 37 to 32767 hertz): the worker then waits out the rest in silence. The phrases wait
/// their turn in the same queue, so a tone and a phrase never overlap.
class BeepSound : public Sound, public PhrasePlayer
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

    /// What plays the phrases, opened once by the worker.
    class PhraseOutput
    {
    public:
        virtual ~PhraseOutput() = default;
        /// Plays `samples` to their end, or until `cut` is set; tells `started` the moment the
        /// first sample is heard (or nothing, when it will not be). False when the output broke
        /// and can play no more.
        virtual bool play(const std::vector<std::int16_t> &samples, const Started &started,
                          const std::atomic<bool> &cut) = 0;
    };
    /// Opens the output; nothing where the system has none. The system's wave output unless a
    /// test gives another.
    using OutputOpener = std::function<std::unique_ptr<PhraseOutput>()>;

    explicit BeepSound(Connect when = Connect::Now, Player player = {}, OutputOpener opener = {});
    /// Drops the tones and phrases not yet begun, and cuts a phrase short. A tone still sounding
    /// delays this by two seconds at most.
    ~BeepSound() override;

    BeepSound(const BeepSound &) = delete;
    BeepSound &operator=(const BeepSound &) = delete;

    /// Starts the worker if it has not started yet; returns at once. The worker opens the phrases'
    /// output first.
    void connect() override;

    /// Queues a tone of `frequency` hertz for `milliseconds`, to start when the tones before it
    /// have ended, and returns at once.
    void Beep(int frequency, int milliseconds) override;

    void play(Samples samples, Started started) override;
    void cutPhrases() override;
    /// Whether the phrases' output is open, and whether it is still being opened.
    bool connected() const override;
    bool connecting() const override;

private:
    struct Queue;

    std::shared_ptr<Queue> m_queue;
    std::once_flag m_started;
    std::thread m_worker;
};

/// The system's wave output at 48 kHz, 16-bit mono (waveoutput.cpp); nothing when it cannot be
/// opened.
std::unique_ptr<BeepSound::PhraseOutput> openWaveOutput();
