// SPDX-License-Identifier: GPL-3.0-or-later
// The tone queue in front of the Windows speaker function, with a stand-in speaker that records
// what it is asked to sound and can be held in the middle of a tone; and the voice's phrases in the
// same queue, with a stand-in wave output.
#include "sound/beepsound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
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

// What the stand-ins were asked to sound, in order: "tone 440", "phrase 1", "end", "cut".
class Journal
{
public:
    void add(std::string entry)
    {
        const std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
        m_changed.notify_all();
    }
    /// Waits up to ten seconds for `count` entries; returns those there are.
    std::vector<std::string> waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_entries.size() >= count; });
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_entries;
};

// Plays each phrase, named by its first sample, for `length` unless cut; heard at once.
class StandInOutput : public BeepSound::PhraseOutput
{
public:
    StandInOutput(Journal &journal, std::chrono::milliseconds length)
        : m_journal(journal), m_length(length)
    {
    }
    bool play(const std::vector<std::int16_t> &samples, const PhrasePlayer::Started &started,
              const std::atomic<bool> &cut) override
    {
        m_journal.add("phrase " + std::to_string(samples.front()));
        if (started)
            started(Clock::now());
        const auto end = Clock::now() + m_length;
        while (!cut && Clock::now() < end)
            std::this_thread::sleep_for(1ms);
        m_journal.add(cut ? "cut" : "end");
        return true;
    }

private:
    Journal &m_journal;
    std::chrono::milliseconds m_length;
};

BeepSound::Player journalledSpeaker(Journal &journal)
{
    return [&journal](int frequency, int) { journal.add("tone " + std::to_string(frequency)); };
}

BeepSound::OutputOpener standInOutput(Journal &journal, std::chrono::milliseconds length)
{
    return [&journal, length] { return std::make_unique<StandInOutput>(journal, length); };
}

PhrasePlayer::Samples phrase(std::int16_t name)
{
    return std::make_shared<const std::vector<std::int16_t>>(480, name);
}

// Whether and when a phrase was said to be heard, once it was said.
struct Heard
{
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::optional<Clock::time_point>> told;

    PhrasePlayer::Started started()
    {
        return [this](std::optional<Clock::time_point> at) {
            const std::lock_guard lock(mutex);
            told = at;
            changed.notify_all();
        };
    }
    std::optional<std::optional<Clock::time_point>> wait()
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 10s, [this] { return told.has_value(); });
        return told;
    }
};

TEST(BeepSoundPhrases, TonesAndPhrasesTakeTurnsInTheOneQueue)
{
    Journal journal;
    BeepSound sound(BeepSound::Connect::OnRequest, journalledSpeaker(journal),
                    standInOutput(journal, 40ms));
    Heard first;
    Heard second;
    sound.Beep(440, 30);
    sound.play(phrase(1), first.started());
    sound.Beep(880, 30);
    sound.play(phrase(2), second.started());

    const std::vector<std::string> expected{"tone 440", "phrase 1", "end",
                                            "tone 880", "phrase 2", "end"};
    EXPECT_EQ(journal.waitFor(expected.size()), expected);
    EXPECT_TRUE(sound.connected());
    ASSERT_TRUE(first.wait().has_value());
    EXPECT_TRUE(first.wait()->has_value());
    ASSERT_TRUE(second.wait().has_value());
    EXPECT_TRUE(second.wait()->has_value());
}

TEST(BeepSoundPhrases, ACutEndsThePhrasePlayingAndDropsThoseQueuedButKeepsTheTones)
{
    Journal journal;
    BeepSound sound(BeepSound::Connect::Now, journalledSpeaker(journal),
                    standInOutput(journal, 10s));
    Heard queued;
    sound.play(phrase(1), {});
    sound.play(phrase(2), queued.started());
    sound.Beep(440, 20);
    ASSERT_EQ(journal.waitFor(1).front(), "phrase 1");

    const auto cutAt = Clock::now();
    sound.cutPhrases();
    const std::vector<std::string> expected{"phrase 1", "cut", "tone 440"};
    EXPECT_EQ(journal.waitFor(expected.size()), expected);
    EXPECT_LT(Clock::now() - cutAt, 2s);
    // The phrase dropped is told it will not sound.
    const auto told = queued.wait();
    ASSERT_TRUE(told.has_value());
    EXPECT_FALSE(told->has_value());
}

TEST(BeepSoundPhrases, WithoutAnOutputAPhraseIsNeverHeardAndTonesStillSound)
{
    Journal journal;
    BeepSound sound(BeepSound::Connect::Now, journalledSpeaker(journal),
                    [] { return std::unique_ptr<BeepSound::PhraseOutput>(); });
    for (int i = 0; i < 1000 && sound.connecting(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(sound.connecting());
    EXPECT_FALSE(sound.connected());

    Heard heard;
    sound.play(phrase(1), heard.started());
    const auto told = heard.wait();
    ASSERT_TRUE(told.has_value());
    EXPECT_FALSE(told->has_value());
    sound.Beep(440, 20);
    EXPECT_EQ(journal.waitFor(1), std::vector<std::string>{"tone 440"});
}

} // namespace
