// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/pulsesound.h"

#include <QLibrary>

#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int sampleRate = 48000;
constexpr double amplitude = 0.3 * 32767;
// Short enough to keep the tone's length, long enough to avoid a click at either end.
constexpr double fadeSeconds = 0.005;
// How much longer than the tone Beep waits for the server before it gives up on that tone.
constexpr auto stallAllowance = std::chrono::seconds(1);
// How long the destructor waits for a worker caught in a server that does not answer.
constexpr auto closeAllowance = std::chrono::seconds(2);
// Buffered ahead of the sound card: small, so that a tone starts soon after Beep is called.
constexpr pa_usec_t bufferedMicroseconds = 50'000;
// The most Beep waits after the drain for the last samples to leave the sound card.
constexpr pa_usec_t maxTailMicroseconds = 500'000;

// Written in pieces of this many samples, so that even a very long tone needs little memory.
constexpr std::int64_t pieceLength = sampleRate / 10;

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
    return pulse.open(nullptr, "ミロカサ", PA_STREAM_PLAYBACK, nullptr, "ビープ音", &format,
                      nullptr, &buffer, &error);
}

bool playTone(pa_simple *stream, int frequency, int milliseconds)
{
    const std::int64_t count = std::int64_t{sampleRate} * milliseconds / 1000;
    std::vector<std::int16_t> piece;
    piece.reserve(pieceLength);
    const PulseSimple &pulse = PulseSimple::get();
    int error = 0;
    for (std::int64_t first = 0; first < count; first += pieceLength) {
        piece.clear();
        for (std::int64_t i = first; i < std::min(count, first + pieceLength); ++i)
            piece.push_back(sineSample(frequency, i, count));
        if (pulse.write(stream, piece.data(), piece.size() * sizeof(std::int16_t), &error) < 0)
            return false;
    }
    if (pulse.drain(stream, &error) < 0)
        return false;
    // The drain ends when the server has taken the last samples; the sound card still holds some.
    const pa_usec_t tail = pulse.latency(stream, &error);
    if (tail != static_cast<pa_usec_t>(-1))
        std::this_thread::sleep_for(std::chrono::microseconds(std::min(tail, maxTailMicroseconds)));
    return true;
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

    std::mutex mutex;
    std::condition_variable changed;
    State state{State::Connecting};
    bool stopping{false};
    bool finished{false};
    // Tones handed to the worker and tones it has finished; equal when it is idle.
    std::uint64_t posted{0};
    std::uint64_t played{0};
    int frequency{0};
    int milliseconds{0};

    /// The worker: connects, then plays each posted tone until stopped or the connection breaks.
    void run();
};

void PulseSound::Channel::run()
{
    pa_simple *stream = openStream();
    std::unique_lock lock(mutex);
    state = stream ? State::Ready : State::Gone;
    changed.notify_all();
    while (stream) {
        changed.wait(lock, [this] { return stopping || posted > played; });
        if (stopping)
            break;
        const int toneFrequency = frequency;
        const int toneMilliseconds = milliseconds;
        lock.unlock();
        const bool sounded = playTone(stream, toneFrequency, toneMilliseconds);
        lock.lock();
        played = posted;
        if (!sounded)
            state = State::Gone;
        changed.notify_all();
        if (!sounded)
            break;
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
    if (milliseconds <= 0)
        return;
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    connect();
    {
        Channel &channel = *m_channel;
        std::unique_lock lock(channel.mutex);
        // The connection normally stands long before the first tone; never wait past the tone.
        channel.changed.wait_until(lock, end,
                                   [&] { return channel.state != Channel::State::Connecting; });
        const bool idle = channel.posted == channel.played;
        if (channel.state == Channel::State::Ready && idle && playable(frequency)) {
            channel.frequency = frequency;
            channel.milliseconds = milliseconds;
            const std::uint64_t ticket = ++channel.posted;
            channel.changed.notify_all();
            channel.changed.wait_until(lock, end + stallAllowance, [&] {
                return channel.played >= ticket || channel.state != Channel::State::Ready;
            });
        }
    }
    std::this_thread::sleep_until(end);
}

void PulseSound::Sleep(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
