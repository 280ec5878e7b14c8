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

// More than a drill ever queues; a flood of requests is dropped rather than kept.
constexpr std::size_t maxQueued = 64;

// Does nothing outside the range and returns at once. The worker keeps the time itself, so a
// request for 20 hertz and 300 ms gives 300 ms of silence.
void systemBeep(int frequency, int milliseconds)
{
    if (frequency >= lowestFrequency && frequency <= highestFrequency)
        ::Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(milliseconds));
}

// A tone, or a phrase when it has samples.
struct Item
{
    int frequency{0};
    int milliseconds{0};
    PhrasePlayer::Samples samples;
    PhrasePlayer::Started started;
};

// Call it with the queue's mutex released: a callback may call back into BeepSound, which would
// lock the same mutex again.
void tellNotHeard(const std::vector<Item> &items)
{
    for (const Item &item : items) {
        if (item.started)
            item.started(std::nullopt);
    }
}

} // namespace

// State shared by the worker and the callers. The mutex guards items, output, stopping and
// finished; `cut` is atomic because a phrase reads it while playing, without the lock. The player
// and opener are set before the worker starts and are used only by it afterwards.
struct BeepSound::Queue
{
    enum class Output
    {
        Opening,
        Open,
        None
    };

    std::mutex mutex;
    // Serves the worker waiting for items and the destructor waiting for the worker, so each
    // waiter tests its own condition on waking.
    std::condition_variable changed;
    std::deque<Item> items;
    Output output{Output::Opening};
    bool stopping{false};
    bool finished{false};
    // Set to cut the phrase being played short; cleared when the next item begins.
    std::atomic<bool> cut{false};
    Player player;
    OutputOpener opener;

    /// The worker: opens the phrases' output, then plays each queued item in turn until stopped.
    void run();
};

// Holds the lock only while it touches the shared state and releases it to open, play and close,
// so callers never wait for the sound device.
void BeepSound::Queue::run()
{
    std::unique_ptr<PhraseOutput> phrases = opener();
    std::unique_lock lock(mutex);
    output = phrases ? Output::Open : Output::None;
    changed.notify_all();
    for (;;) {
        changed.wait(lock, [this] { return stopping || !items.empty(); });
        // Tested before the items, so nothing still queued is begun once a stop is asked for.
        if (stopping)
            break;
        const Item item = items.front();
        items.pop_front();
        // Cleared under the same lock that took the item, so an earlier cut does not silence this
        // item and a later one still reaches it.
        cut = false;
        lock.unlock();
        if (!item.samples) {
            // The end is fixed before the tone starts: if the player returns after 50 ms of a 200
            // ms tone, the worker sleeps the other 150.
            const auto end = Clock::now() + std::chrono::milliseconds(item.milliseconds);
            player(item.frequency, item.milliseconds);
            std::this_thread::sleep_until(end);
        } else if (!phrases) {
            // Reached by phrases queued while the output was still opening, or before it broke.
            tellNotHeard({item});
        } else if (!phrases->play(*item.samples, item.started, cut)) {
            // A broken output is not opened again. From here on play() refuses phrases, while
            // tones go on.
            phrases.reset();
            lock.lock();
            output = Output::None;
            lock.unlock();
        }
        lock.lock();
    }
    lock.unlock();
    // The output is closed before `finished` is set, so the destructor's join has no slow close
    // left to wait for.
    phrases.reset();
    lock.lock();
    finished = true;
    changed.notify_all();
}

BeepSound::BeepSound(Connect when, Player player, OutputOpener opener)
    : m_queue(std::make_shared<Queue>())
{
    m_queue->player = player ? std::move(player) : Player(systemBeep);
    m_queue->opener = opener ? std::move(opener) : OutputOpener(openWaveOutput);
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
    // No worker means nothing is queued, since Beep and play both connect before they add an item.
    if (!m_worker.joinable())
        return;
    std::vector<Item> dropped;
    std::unique_lock lock(m_queue->mutex);
    m_queue->stopping = true;
    m_queue->cut = true;
    dropped.assign(m_queue->items.begin(), m_queue->items.end());
    m_queue->items.clear();
    m_queue->changed.notify_all();
    // The wait releases the mutex, which the worker needs in order to see the stop and set
    // `finished`.
    const bool finished =
        m_queue->changed.wait_for(lock, closeAllowance, [this] { return m_queue->finished; });
    lock.unlock();
    tellNotHeard(dropped);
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
    // The item being played has already left the queue, so 64 more can wait behind it.
    if (m_queue->items.size() >= maxQueued)
        return;
    m_queue->items.push_back(Item{frequency, milliseconds, {}, {}});
    m_queue->changed.notify_all();
}

void BeepSound::play(Samples samples, Started started)
{
    connect();
    std::unique_lock lock(m_queue->mutex);
    // An output still opening is accepted, and the phrase waits for it. Each refusal is told to
    // `started` after the unlock.
    if (!samples || samples->empty() || m_queue->output == Queue::Output::None ||
        m_queue->items.size() >= maxQueued) {
        lock.unlock();
        if (started)
            started(std::nullopt);
        return;
    }
    m_queue->items.push_back(Item{0, 0, std::move(samples), std::move(started)});
    m_queue->changed.notify_all();
}

void BeepSound::cutPhrases()
{
    std::vector<Item> dropped;
    {
        const std::lock_guard lock(m_queue->mutex);
        for (auto it = m_queue->items.begin(); it != m_queue->items.end();) {
            if (it->samples) {
                dropped.push_back(std::move(*it));
                it = m_queue->items.erase(it);
            } else {
                ++it;
            }
        }
        // Set under the same lock as the removal, so the worker cannot begin a queued phrase in
        // between. A tone being played ignores it.
        m_queue->cut = true;
    }
    tellNotHeard(dropped);
}

bool BeepSound::connected() const
{
    const std::lock_guard lock(m_queue->mutex);
    return m_queue->output == Queue::Output::Open;
}

// False after a failed opening or a break, as connected() is too; true also before the worker has
// been started.
bool BeepSound::connecting() const
{
    const std::lock_guard lock(m_queue->mutex);
    return m_queue->output == Queue::Output::Opening;
}
