// SPDX-License-Identifier: GPL-3.0-or-later
// The voice's phrases through the system's wave output (winmm), on the worker of BeepSound. The
// moment a phrase is heard comes from the output's own position: the samples it reports played
// at a moment tell when the first of them was.
#include "sound/beepsound.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD sampleRate = 48000;
// The position is read this long after it first moves, and the earliest moment it implies kept:
// an output that reports its position in steps reports each step late, never early.
constexpr auto positionWatch = std::chrono::milliseconds(30);
// An output whose position never moves is taken to have begun when written to.
constexpr auto positionPatience = std::chrono::seconds(1);
// How often the worker looks at a cut while a phrase plays.
constexpr DWORD cutSliceMilliseconds = 5;

class WaveOutput final : public BeepSound::PhraseOutput
{
public:
    WaveOutput(HWAVEOUT device, HANDLE done) : m_device(device), m_done(done) {}
    ~WaveOutput() override
    {
        waveOutReset(m_device);
        waveOutClose(m_device);
        CloseHandle(m_done);
    }
    WaveOutput(const WaveOutput &) = delete;
    WaveOutput &operator=(const WaveOutput &) = delete;

    bool play(const std::vector<std::int16_t> &samples, const PhrasePlayer::Started &started,
              const std::atomic<bool> &cut) override;

private:
    /// The samples played since the output opened, or nothing when it cannot tell.
    std::optional<std::uint64_t> position() const;

    HWAVEOUT m_device;
    HANDLE m_done;
    std::uint64_t m_written{0}; ///< samples handed over since the output opened, or last reset
};

std::optional<std::uint64_t> WaveOutput::position() const
{
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(m_device, &time, sizeof time) != MMSYSERR_NOERROR)
        return std::nullopt;
    if (time.wType == TIME_SAMPLES)
        return time.u.sample;
    if (time.wType == TIME_BYTES)
        return time.u.cb / sizeof(std::int16_t);
    return std::nullopt;
}

bool WaveOutput::play(const std::vector<std::int16_t> &samples,
                      const PhrasePlayer::Started &started, const std::atomic<bool> &cut)
{
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(const_cast<std::int16_t *>(samples.data()));
    header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(std::int16_t));
    const auto tell = [&](std::optional<Clock::time_point> heard) {
        if (started)
            started(heard);
    };
    if (waveOutPrepareHeader(m_device, &header, sizeof header) != MMSYSERR_NOERROR) {
        tell(std::nullopt);
        return false;
    }
    ResetEvent(m_done);
    const std::uint64_t base = m_written;
    if (waveOutWrite(m_device, &header, sizeof header) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(m_device, &header, sizeof header);
        tell(std::nullopt);
        return false;
    }
    const Clock::time_point written = Clock::now();
    m_written += samples.size();

    std::optional<Clock::time_point> earliest;
    std::optional<Clock::time_point> firstMoved;
    bool told = false;
    bool wasCut = false;
    while ((header.dwFlags & WHDR_DONE) == 0) {
        if (cut) {
            waveOutReset(m_device);
            m_written = 0;
            wasCut = true;
            break;
        }
        if (!told) {
            const std::optional<std::uint64_t> played = position();
            const Clock::time_point now = Clock::now();
            if (played && *played > base) {
                const auto since =
                    std::chrono::microseconds((*played - base) * 1000000 / sampleRate);
                const Clock::time_point begun =
                    std::max(written, now - std::chrono::duration_cast<Clock::duration>(since));
                earliest = earliest ? std::min(*earliest, begun) : begun;
                if (!firstMoved)
                    firstMoved = now;
            }
            if (firstMoved && now - *firstMoved >= positionWatch) {
                tell(earliest);
                told = true;
            } else if (!firstMoved && now - written >= positionPatience) {
                tell(written);
                told = true;
            }
        }
        WaitForSingleObject(m_done, told ? cutSliceMilliseconds : 1);
    }
    // After a reset the header comes back done at once.
    while (waveOutUnprepareHeader(m_device, &header, sizeof header) == WAVERR_STILLPLAYING)
        Sleep(1);
    if (!told)
        tell(wasCut ? std::nullopt : (earliest ? earliest : std::optional(written)));
    return true;
}

} // namespace

std::unique_ptr<BeepSound::PhraseOutput> openWaveOutput()
{
    if (waveOutGetNumDevs() == 0)
        return nullptr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!done)
        return nullptr;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        CloseHandle(done);
        return nullptr;
    }
    return std::make_unique<WaveOutput>(device, done);
}
