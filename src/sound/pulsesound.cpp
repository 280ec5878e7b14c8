// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/pulsesound.h"

#include <QLibrary>

#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr int sampleRate = 48000;
constexpr double amplitude = 0.3 * 32767;
// Short enough to keep the tone's length, long enough to avoid a click at either end.
constexpr double fadeSeconds = 0.005;
// Tones waiting beyond this many are dropped: a server that never answers must not let them pile.
constexpr std::size_t maxQueuedTones = 16;
// How long the destructor waits for a worker caught in a server that does not answer.
constexpr auto closeAllowance = std::chrono::seconds(2);
// Buffered ahead of the sound card: small, so that a tone starts soon after Beep is called.
constexpr pa_usec_t bufferedMicroseconds = 50'000;
// The most the worker waits after the drain for the last samples to leave the sound card.
constexpr pa_usec_t maxTailMicroseconds = 500'000;

// Written as soon as the stream is open: the server's first write to a new stream can take a
// second or more while it wakes the sound card, and this way it happens long before the first
// tone, which then starts in time.
constexpr std::int64_t wakingSilenceSamples = sampleRate / 100;

// Written in pieces of this many samples, so that even a very long tone needs little memory, and
// a close is seen between two pieces.
constexpr std::int64_t pieceLength = sampleRate / 50;

/// Sample `index` of a sine of `frequency` hertz, `count` samples long, faded in and out.
std::int16_t sineSample(int frequency, std::int64_t index, std::int64_t count)
{
    const double fadeLength = std::min(fadeSeconds * sampleRate, static_cast<double>(count) / 4);
    const auto edge = static_cast<double>(std::min(index, count - 1 - index));
    const double gain =
        edge < fadeLength ? 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fadeLength) : 1.0;
    const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(index) / sampleRate;
    return static_cast<std::int16_t>(std::lround(amplitude * gain * std::sin(phase)));
}

bool playable(int frequency)
{
    return frequency > 0 && frequency < sampleRate / 2;
}

// The sound client library, loaded by the worker when it first connects. Linking it would load
// it, and the dozen codec libraries it brings, before the window's first frame.
struct PulseSimple
{
    decltype(&pa_simple_new) open{nullptr};
    decltype(&pa_simple_write) write{nullptr};
    decltype(&pa_simple_drain) drain{nullptr};
    decltype(&pa_simple_get_latency) latency{nullptr};
    decltype(&pa_simple_free) free{nullptr};

    bool loaded() const { return open && write && drain && latency && free; }

    // Loaded once and never unloaded: a worker that outlives its PulseSound may still be in it.
    static const PulseSimple &get()
    {
        static const PulseSimple api = [] {
            PulseSimple found;
            QLibrary library(QStringLiteral("pulse-simple"), 0);
            library.setLoadHints(QLibrary::PreventUnloadHint);
            if (!library.load())
                return found;
            found.open =
                reinterpret_cast<decltype(&pa_simple_new)>(library.resolve("pa_simple_new"));
            found.write =
                reinterpret_cast<decltype(&pa_simple_write)>(library.resolve("pa_simple_write"));
            found.drain =
                reinterpret_cast<decltype(&pa_simple_drain)>(library.resolve("pa_simple_drain"));
            found.latency = reinterpret_cast<decltype(&pa_simple_get_latency)>(
                library.resolve("pa_simple_get_latency"));
            found.free =
                reinterpret_cast<decltype(&pa_simple_free)>(library.resolve("pa_simple_free"));
            return found;
        }();
        return api;
    }
};

// Opens the stream and writes its first samples; null when no server takes them.
pa_simple *openStream()
{
    const PulseSimple &pulse = PulseSimple::get();
    if (!pulse.loaded())
        return nullptr;
    const pa_sample_spec format{PA_SAMPLE_S16LE, sampleRate, 1};
    const auto bytes = static_cast<std::uint32_t>(bufferedMicroseconds * sampleRate / 1'000'000 *
                                                  sizeof(std::int16_t));
    const auto serverDefault = static_cast<std::uint32_t>(-1);
    const pa_buffer_attr buffer{serverDefault, bytes, serverDefault, serverDefault, serverDefault};
    int error = 0;
    pa_simple *stream = pulse.open(nullptr, "ミロカサ", PA_STREAM_PLAYBACK, nullptr, "ビープ音",
                                   &format, nullptr, &buffer, &error);
    // A first write takes up to a second or so on some servers; 10 ms of silence now takes that
    // wait here, so the first tone or phrase starts on time.
    if (stream) {
        const std::vector<std::int16_t> silence(wakingSilenceSamples, 0);
        if (pulse.write(stream, silence.data(), silence.size() * sizeof(std::int16_t), &error) <
            0) {
            pulse.free(stream);
            return nullptr;
        }
    }
    return stream;
}

// Waits until the server has taken the last samples; the time the sound card still takes for
// what it holds is stored in `tail`.
bool drainKeepingTail(pa_simple *stream, std::chrono::microseconds &tail)
{
    const PulseSimple &pulse = PulseSimple::get();
    int error = 0;
    if (pulse.drain(stream, &error) < 0)
        return false;
    const pa_usec_t latency = pulse.latency(stream, &error);
    if (latency != static_cast<pa_usec_t>(-1))
        tail = std::chrono::microseconds(std::min(latency, maxTailMicroseconds));
    return true;
}

// Plays `samples` like a tone, piece by piece until `stopping` or `cut`; `started` learns when
// the first sample will be heard: the moment it is handed to the server plus the server's
// latency then.
bool playSamples(
    pa_simple *stream, const std::vector<std::int16_t> &samples,
    const std::function<void(std::optional<std::chrono::steady_clock::time_point>)> &started,
    const std::atomic<bool> &stopping, const std::atomic<bool> &cut,
    std::chrono::microseconds &tail)
{
    tail = std::chrono::microseconds(0);
    const PulseSimple &pulse = PulseSimple::get();
    int error = 0;
    const auto count = static_cast<std::int64_t>(samples.size());
    for (std::int64_t first = 0; first < count; first += pieceLength) {
        if (stopping || cut)
            return true;
        const std::int64_t length = std::min(pieceLength, count - first);
        if (first == 0 && started) {
            const pa_usec_t latency = pulse.latency(stream, &error);
            const auto now = std::chrono::steady_clock::now();
            started(now +
                    std::chrono::microseconds(latency == static_cast<pa_usec_t>(-1) ? 0 : latency));
        }
        if (pulse.write(stream, samples.data() + first,
                        static_cast<std::size_t>(length) * sizeof(std::int16_t), &error) < 0)
            return false;
    }
    return drainKeepingTail(stream, tail);
}

// Plays a tone into the stream up to the server's buffer, piece by piece until `stopping`; the
// time the last samples still take on the sound card is stored in `tail`.
bool playTone(pa_simple *stream, int frequency, int milliseconds, const std::atomic<bool> &stopping,
              std::chrono::microseconds &tail)
{
    tail = std::chrono::microseconds(0);
    const std::int64_t count = std::int64_t{sampleRate} * milliseconds / 1000;
    std::vector<std::int16_t> piece;
    piece.reserve(pieceLength);
    const PulseSimple &pulse = PulseSimple::get();
    int error = 0;
    for (std::int64_t first = 0; first < count; first += pieceLength) {
        if (stopping)
            return true;
        piece.clear();
        for (std::int64_t i = first; i < std::min(count, first + pieceLength); ++i)
            piece.push_back(sineSample(frequency, i, count));
        if (pulse.write(stream, piece.data(), piece.size() * sizeof(std::int16_t), &error) < 0)
            return false;
    }
    return drainKeepingTail(stream, tail);
}

} // namespace

struct PulseSound::Channel
{
    enum class State
    {
        Connecting,
        Ready,
        Gone
    };

    struct Tone
    {
        int frequency;
        int milliseconds;
        // A phrase instead of a tone, when set.
        std::shared_ptr<const std::vector<std::int16_t>> samples;
        std::function<void(std::optional<std::chrono::steady_clock::time_point>)> started;
    };

    std::mutex mutex;
    std::condition_variable changed;
    State state{State::Connecting};
    // Read between the pieces of a tone without the lock.
    std::atomic<bool> stopping{false};
    // Set to cut the phrase being played short; cleared when the next item begins.
    std::atomic<bool> cut{false};
    bool finished{false};
    // Tones posted and not yet begun, in their order.
    std::deque<Tone> queue;
    bool playing{false};

    /// The worker: connects, then plays the queued tones back to back until stopped or the
    /// connection breaks.
    void run();
};

void PulseSound::Channel::run()
{
    pa_simple *stream = openStream();
    std::unique_lock lock(mutex);
    state = stream ? State::Ready : State::Gone;
    changed.notify_all();
    while (stream) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping)
            break;
        const Tone tone = queue.front();
        queue.pop_front();
        playing = true;
        cut = false;
        lock.unlock();
        std::chrono::microseconds tail{0};
        const bool sounded =
            tone.samples ? playSamples(stream, *tone.samples, tone.started, stopping, cut, tail)
                         : playTone(stream, tone.frequency, tone.milliseconds, stopping, tail);
        lock.lock();
        if (!sounded) {
            playing = false;
            state = State::Gone;
            for (const Tone &left : queue) {
                if (left.started)
                    left.started(std::nullopt);
            }
            queue.clear();
            break;
        }
        // The last samples leave the sound card before the next tone, unless the program ends.
        changed.wait_for(lock, tail, [this] { return stopping.load(); });
        playing = false;
        changed.notify_all();
    }
    lock.unlock();
    if (stream)
        PulseSimple::get().free(stream);
    lock.lock();
    state = State::Gone;
    finished = true;
    changed.notify_all();
}

PulseSound::PulseSound(Connect when) : m_channel(std::make_shared<Channel>())
{
    if (when == Connect::Now)
        connect();
}

void PulseSound::connect()
{
    std::call_once(m_started, [this] {
        // The worker shares the channel, so a worker left behind by the destructor never dangles.
        m_worker = std::thread([channel = m_channel] { channel->run(); });
    });
}

PulseSound::~PulseSound()
{
    if (!m_worker.joinable())
        return;
    std::unique_lock lock(m_channel->mutex);
    m_channel->stopping = true;
    m_channel->changed.notify_all();
    const bool finished =
        m_channel->changed.wait_for(lock, closeAllowance, [this] { return m_channel->finished; });
    lock.unlock();
    // A worker still inside the sound library after that is let go rather than freezing the close.
    if (finished)
        m_worker.join();
    else
        m_worker.detach();
}

void PulseSound::Beep(int frequency, int milliseconds)
{
    if (milliseconds <= 0 || !playable(frequency))
        return;
    connect();
    Channel &channel = *m_channel;
    const std::lock_guard lock(channel.mutex);
    // Without a server the tone is silent; while connecting it waits for the connection.
    if (channel.state == Channel::State::Gone || channel.queue.size() >= maxQueuedTones)
        return;
    channel.queue.push_back({frequency, milliseconds, {}, {}});
    channel.changed.notify_all();
}

void PulseSound::play(Samples samples, Started started)
{
    connect();
    Channel &channel = *m_channel;
    std::unique_lock lock(channel.mutex);
    if (!samples || samples->empty() || channel.state == Channel::State::Gone ||
        channel.queue.size() >= maxQueuedTones) {
        lock.unlock();
        if (started)
            started(std::nullopt);
        return;
    }
    channel.queue.push_back({0, 0, std::move(samples), std::move(started)});
    channel.changed.notify_all();
}

void PulseSound::cutPhrases()
{
    Channel &channel = *m_channel;
    std::vector<Channel::Tone> dropped;
    {
        const std::lock_guard lock(channel.mutex);
        for (auto it = channel.queue.begin(); it != channel.queue.end();) {
            if (it->samples) {
                dropped.push_back(std::move(*it));
                it = channel.queue.erase(it);
            } else {
                ++it;
            }
        }
        channel.cut = true;
    }
    for (const Channel::Tone &tone : dropped) {
        if (tone.started)
            tone.started(std::nullopt);
    }
}

bool PulseSound::connected() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->state == Channel::State::Ready;
}

bool PulseSound::connecting() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->state == Channel::State::Connecting;
}

bool PulseSound::busy() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->playing || !m_channel->queue.empty();
}
