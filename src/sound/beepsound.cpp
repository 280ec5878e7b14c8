// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/beepsound.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>

namespace {

using Clock = std::chrono::steady_clock;

// How long the destructor waits for a worker caught in a tone before it lets it go.
constexpr auto closeAllowance = std::chrono::seconds(2);

// The frequencies the system's Beep takes.
constexpr int lowestFrequency = 37;
constexpr int highestFrequency = 32767;

void systemBeep(int frequency, int milliseconds)
{
    if (frequency >= lowestFrequency && frequency <= highestFrequency)
        ::Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(milliseconds));
}

struct Tone
{
    int frequency{0};
    int milliseconds{0};
};

} // namespace

struct BeepSound::Queue
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Tone> tones;
    bool stopping{false};
    bool finished{false};
    Player player;

    /// The worker: plays each queued tone in turn until stopped.
    void run();
};

void BeepSound::Queue::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !tones.empty(); });
        if (stopping)
            break;
        const Tone tone = tones.front();
        tones.pop_front();
        lock.unlock();
        const auto end = Clock::now() + std::chrono::milliseconds(tone.milliseconds);
        player(tone.frequency, tone.milliseconds);
        std::this_thread::sleep_until(end);
        lock.lock();
    }
    finished = true;
    changed.notify_all();
}

BeepSound::BeepSound(Connect when, Player player) : m_queue(std::make_shared<Queue>())
{
    m_queue->player = player ? std::move(player) : Player(systemBeep);
    if (when == Connect::Now)
        connect();
}

void BeepSound::connect()
{
    std::call_once(m_started, [this] {
        // The worker shares the queue, so a worker left behind by the destructor never dangles.
        m_worker = std::thread([queue = m_queue] { queue->run(); });
    });
}

BeepSound::~BeepSound()
{
    if (!m_worker.joinable())
        return;
    std::unique_lock lock(m_queue->mutex);
    m_queue->stopping = true;
    m_queue->tones.clear();
    m_queue->changed.notify_all();
    const bool finished =
        m_queue->changed.wait_for(lock, closeAllowance, [this] { return m_queue->finished; });
    lock.unlock();
    if (finished)
        m_worker.join();
    else
        m_worker.detach();
}

void BeepSound::Beep(int frequency, int milliseconds)
{
    if (milliseconds <= 0)
        return;
    connect();
    const std::lock_guard lock(m_queue->mutex);
    m_queue->tones.push_back(Tone{frequency, milliseconds});
    m_queue->changed.notify_all();
}
