// SPDX-License-Identifier: GPL-3.0-or-later
// The tone queue in front of the Windows speaker function, with a stand-in speaker that records
// what it is asked to sound and can be held in the middle of a tone.
#include "sound/beepsound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Sounded
{
    int frequency;
    int milliseconds;
    Clock::time_point start;
};

// Records each tone; while held, a tone does not end.
class StandInSpeaker
{
public:
    BeepSound::Player player()
    {
        return [this](int frequency, int milliseconds) {
            std::unique_lock lock(m_mutex);
            m_tones.push_back({frequency, milliseconds, Clock::now()});
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_held; });
        };
    }

    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }

    /// Waits up to ten seconds for `count` tones to have begun; returns those that did.
    std::vector<Sounded> waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_tones.size() >= count; });
        return m_tones;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Sounded> m_tones;
    bool m_held{false};
};

TEST(BeepSound, BeepReturnsWhileTheToneBeforeItStillSoundsAndTonesKeepTheirOrder)
{
    StandInSpeaker speaker;
    speaker.hold();
    BeepSound sound(BeepSound::Connect::OnRequest, speaker.player());
    sound.Beep(440, 100);
    ASSERT_EQ(speaker.waitFor(1).size(), 1u);
    // The first tone is held in the speaker: were Beep to wait for it, these would never return.
    sound.Beep(880, 50);
    sound.Beep(0, 30);  // no frequency at all: silence of the tone's length, in its turn
    sound.Beep(660, 0); // no length: nothing
    speaker.release();

    const std::vector<Sounded> tones = speaker.waitFor(3);
    ASSERT_EQ(tones.size(), 3u);
    const std::pair<int, int> expected[] = {{440, 100}, {880, 50}, {0, 30}};
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].frequency, expected[i].first) << i;
        EXPECT_EQ(tones[i].milliseconds, expected[i].second) << i;
    }
}

TEST(BeepSound, EachToneKeepsItsLengthWhenTheSpeakerReturnsAtOnce)
{
    StandInSpeaker speaker; // never held: it returns at once, as a machine without one does
    BeepSound sound(BeepSound::Connect::Now, speaker.player());
    sound.Beep(440, 120);
    sound.Beep(880, 80);
    sound.Beep(440, 10);

    const std::vector<Sounded> tones = speaker.waitFor(3);
    ASSERT_EQ(tones.size(), 3u);
    // The speaker notes each start a little after the worker has timed it.
    EXPECT_GE(tones[1].start - tones[0].start, 110ms);
    EXPECT_GE(tones[2].start - tones[1].start, 70ms);
}

TEST(BeepSound, ClosingDropsTheTonesNotBegun)
{
    StandInSpeaker speaker;
    {
        BeepSound sound(BeepSound::Connect::Now, speaker.player());
        for (int i = 0; i < 20; ++i)
            sound.Beep(440, 200);
        ASSERT_EQ(speaker.waitFor(1).size(), 1u);
    }
    // Four seconds of tones were queued; at most the one sounding when it closed has begun.
    EXPECT_EQ(speaker.waitFor(1).size(), 1u);
}

} // namespace
