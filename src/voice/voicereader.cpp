// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/voicereader.h"

#include "sound/phraseplayer.h"
#include "voice/voicesynthesizer.h"

#include <QDir>
#include <QHash>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// Truncated to whole milliseconds. The deciding times and now() both come through here, so a
// caller can subtract one from the other.
qint64 steadyMilliseconds(std::chrono::steady_clock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// Phrases kept once made: the last few, so a question asked again is not made again.
constexpr qsizetype keptPhrases = 8;

} // namespace

/// One phrase of a reading: after a pause, with its last sound held as long as given (negative:
/// as the pace holds it).
struct Part
{
    QString spoken;
    int holdMilliseconds{-1};
    int pauseBeforeMilliseconds{0};
};

struct VoiceReader::Shared
{
    // Guards every field below. It is let go while a phrase is made or handed to the player, so
    // the callers never wait for either.
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping{false};
    VoiceSynthesizer *voice{nullptr}; ///< the worker's, while it has one: stopped at the end
    Status status{Status::Loading};
    int pace{2};

    // The phrase asked for last, by its serial; the worker makes it unless a newer one came.
    quint64 serial{0};
    // Replaced whole by each request; the worker plays from its own copy.
    QList<Part> parts;
    int decidingMora{-1};
    QString toPrepare; ///< a phrase to make ahead while nothing is wanted
    // Set by a request and cleared when the worker takes it or stop() withdraws it.
    bool wanted{false};
    Deciding decidingNow;

    // Shared, so that a phrase dropped from here lives on while the player still holds it.
    QHash<QString, std::shared_ptr<const SpokenPhrase>> made;
    // The keys of `made`, oldest first; both change together in keep().
    QStringList madeOrder;
};

namespace {

// The hold is part of the key because it changes the samples: at pace 2 a phrase held 600 ms ends
// in /2/120, and the same phrase held 1250 ms in /2/250.
QString phraseKey(const QString &spoken, int pace, int holdFrames)
{
    return spoken + u'/' + QString::number(pace) + u'/' + QString::number(holdFrames);
}

// Called with the lock held. The ninth phrase pushes out the one made first, even if that one was
// played a moment ago, since playing does not renew a place.
void keep(VoiceReader::Shared &shared, const QString &key,
          const std::shared_ptr<const SpokenPhrase> &phrase)
{
    // A second entry in the order would later drop the phrase too early.
    if (shared.made.contains(key))
        return;
    shared.made.insert(key, phrase);
    shared.madeOrder.append(key);
    if (shared.madeOrder.size() > keptPhrases)
        shared.made.remove(shared.madeOrder.takeFirst());
}

} // namespace

VoiceReader::VoiceReader(PhrasePlayer &sound) : m_shared(std::make_shared<Shared>()), m_sound(sound)
{
}

// The flag is set under the lock before the notice, so a worker about to wait cannot miss it. The
// join comes last, because the worker uses the player by reference.
VoiceReader::~VoiceReader()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        // A phrase being made stops within a frame or two.
        if (m_shared->voice)
            m_shared->voice->stopSpeaking();
        m_shared->changed.notify_all();
    }
    // The worker is then at most loading the voice, or laying out a phrase: milliseconds.
    if (m_worker.joinable())
        m_worker.join();
}

QString VoiceReader::voicePathIn(const QString &programDirectory)
{
    return QDir(programDirectory).filePath(u"voice/nitech_jp_atr503_m001.htsvoice"_qs);
}

void VoiceReader::start(const QString &voicePath, std::function<void(Status)> changed)
{
    // A worker that has ended is still joinable until the destructor joins it, so a second call
    // does nothing even after a failed load.
    if (m_worker.joinable())
        return;
    m_sound.connect();
    // The worker owns a share of the state but only borrows the player, which must outlive the
    // join in the destructor.
    m_worker = std::thread([shared = m_shared, &sound = m_sound, voicePath,
                            changed = std::move(changed)] {
        VoiceSynthesizer voice;
        // Lent to the program to stop while the worker runs, whatever way it ends.
        struct Lent
        {
            Shared &shared;
            explicit Lent(Shared &s, VoiceSynthesizer &v) : shared(s)
            {
                const std::lock_guard lock(shared.mutex);
                shared.voice = &v;
            }
            // Runs before `voice` is destroyed, being declared after it, so the destructor of the
            // reader never finds a pointer to a dead voice.
            ~Lent()
            {
                const std::lock_guard lock(shared.mutex);
                shared.voice = nullptr;
            }
            Lent(const Lent &) = delete;
            Lent &operator=(const Lent &) = delete;
        } lent(*shared, voice);
        Status outcome = voice.load(voicePath) ? Status::Ready : Status::NoVoice;
        if (outcome == Status::Ready) {
            // The tones' connection is being made at the same time; a few seconds at most, and
            // not waited for once the program ends.
            std::unique_lock lock(shared->mutex);
            // 500 rounds of 10 ms make about five seconds. The wait gives up the lock, so requests
            // and status() get through meanwhile.
            for (int i = 0; i < 500 && !shared->stopping && sound.connecting(); ++i)
                shared->changed.wait_for(lock, std::chrono::milliseconds(10),
                                         [&] { return shared->stopping; });
            lock.unlock();
            if (!sound.connected())
                outcome = Status::NoSound;
        }
        {
            const std::lock_guard lock(shared->mutex);
            // Stored before the callback runs, so that status() called from it already gives the
            // outcome.
            shared->status = outcome;
        }
        // Called without the lock, which the reader's own methods take.
        if (changed)
            changed(outcome);
        if (outcome != Status::Ready)
            return;
        std::unique_lock lock(shared->mutex);
        while (true) {
            // The conditions are looked at before sleeping, so a request that came while a phrase
            // was being made, when nobody was waiting for the notice, is still found.
            shared->changed.wait(lock, [&] {
                return shared->stopping || shared->wanted || !shared->toPrepare.isEmpty();
            });
            if (shared->stopping)
                return;
            // A reading goes before a preparation, which stays in `toPrepare` for a later round.
            if (!shared->wanted) {
                const QString spoken = std::exchange(shared->toPrepare, QString());
                const int pace = shared->pace;
                const ReadingStyle style = ReadingStyle::atPace(pace);
                // The same key that read() leads to at this pace, so the reading finds the phrase
                // ready.
                const QString key = phraseKey(spoken, pace, style.holdFrames);
                if (shared->made.contains(key))
                    continue;
                lock.unlock();
                std::optional<SpokenPhrase> madeNow = voice.speak(spoken, style);
                lock.lock();
                if (madeNow)
                    keep(*shared, key, std::make_shared<const SpokenPhrase>(std::move(*madeNow)));
                continue;
            }
            shared->wanted = false;
            // Copied while locked: a newer request may replace the fields as soon as the lock is
            // released below.
            const quint64 serial = shared->serial;
            const QList<Part> parts = shared->parts;
            const int mora = shared->decidingMora;
            const int pace = shared->pace;
            // Each part made and queued in turn, so the next is made while one plays.
            for (qsizetype i = 0; i < parts.size(); ++i) {
                const Part &part = parts[i];
                const bool last = i == parts.size() - 1;
                ReadingStyle style = ReadingStyle::atPace(pace);
                // Frames last 5 ms, so 600 ms become 120 frames in place of the pace's own hold.
                if (part.holdMilliseconds >= 0)
                    style.holdFrames = part.holdMilliseconds / 5;
                const QString key = phraseKey(part.spoken, pace, style.holdFrames);
                std::shared_ptr<const SpokenPhrase> phrase = shared->made.value(key);
                if (!phrase) {
                    lock.unlock();
                    std::optional<SpokenPhrase> madeNow = voice.speak(part.spoken, style);
                    lock.lock();
                    if (madeNow) {
                        phrase = std::make_shared<const SpokenPhrase>(std::move(*madeNow));
                        keep(*shared, key, phrase);
                    }
                }
                // The phrase just made stays in `made` all the same; only its playing is given up.
                if (serial != shared->serial)
                    break; // asked for another meanwhile
                if (!phrase) {
                    // No time will come for this reading, so it must not stay pending. The parts
                    // after it are dropped too.
                    shared->decidingNow = {};
                    break;
                }
                lock.unlock();
                // The pause is queued as silence, 48 samples for each millisecond: 1000 ms are
                // 48000 zeros.
                if (part.pauseBeforeMilliseconds > 0)
                    sound.play(std::make_shared<const std::vector<int16_t>>(
                                   size_t(part.pauseBeforeMilliseconds) * 48, int16_t{0}),
                               {});
                // Points at the samples but shares ownership of the whole phrase, so nothing is
                // copied.
                auto samples =
                    std::shared_ptr<const std::vector<int16_t>>(phrase, &phrase->samples);
                if (!last) {
                    sound.play(samples, {});
                    // The next round expects the lock held, as at its start.
                    lock.lock();
                    continue;
                }
                // Negative when no mora decides or the phrase has no such mora. The deciding mora
                // counts within the last part only.
                const double offset = mora >= 0 ? phrase->moraMilliseconds(mora) : -1;
                QList<double> moraOffsets;
                for (int m = 0; m < phrase->moraStart.size(); ++m)
                    moraOffsets.append(phrase->moraMilliseconds(m));
                // Played without the lock, since the callback takes it. The callback owns a share
                // of the state and copies of the offsets, so it needs neither the reader nor the
                // phrase.
                sound.play(
                    samples, [shared, serial, offset, moraOffsets](
                                 std::optional<std::chrono::steady_clock::time_point> heard) {
                        const std::lock_guard inner(shared->mutex);
                        // A late report from an earlier reading must not overwrite the state of
                        // the newer one.
                        if (serial != shared->serial)
                            return;
                        if (!heard || offset < 0) {
                            shared->decidingNow = {};
                            return;
                        }
                        const qint64 start = steadyMilliseconds(*heard);
                        // Heard at 10000 with an offset of 850.4, the mora falls at 10850 on the
                        // steady clock.
                        Deciding known{Deciding::State::Known, start + std::llround(offset), {}};
                        for (double at : moraOffsets)
                            known.moraAt.append(start + std::llround(at));
                        shared->decidingNow = known;
                    });
                lock.lock();
            }
        }
    });
}

VoiceReader::Status VoiceReader::status() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->status;
}

void VoiceReader::setPace(int pace)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->pace = pace;
}

bool VoiceReader::available() const
{
    return status() == Status::Ready;
}

void VoiceReader::read(const QString &spoken, int decidingMora)
{
    readParts({{spoken, -1, 0}}, decidingMora);
}

void VoiceReader::readInMatch(const QStringList &before, int pauseMilliseconds,
                              const QString &spoken, int decidingMora)
{
    QList<Part> parts;
    // With A and B before and a pause of 1000, the parts are A at the pace's hold, B held 1250 ms,
    // then the card's phrase after 1000 ms, held 600 ms.
    for (qsizetype i = 0; i < before.size(); ++i)
        parts.append({before[i], i == before.size() - 1 ? beforeHoldMilliseconds : -1, 0});
    parts.append({spoken, upperHoldMilliseconds, before.isEmpty() ? 0 : pauseMilliseconds});
    readParts(parts, decidingMora);
}

void VoiceReader::readParts(const QList<Part> &parts, int decidingMora)
{
    // Outside the lock, as in stop(), because the player's callbacks take it.
    m_sound.cutPhrases();
    const std::lock_guard lock(m_shared->mutex);
    ++m_shared->serial;
    m_shared->parts = parts;
    m_shared->decidingMora = decidingMora;
    m_shared->wanted = true;
    m_shared->decidingNow =
        decidingMora >= 0 ? Deciding{Deciding::State::Pending, 0, {}} : Deciding{};
    m_shared->changed.notify_all();
}

void VoiceReader::prepare(const QString &spoken)
{
    const std::lock_guard lock(m_shared->mutex);
    // Only the latest phrase is remembered; one not yet begun is replaced.
    m_shared->toPrepare = spoken;
    m_shared->changed.notify_all();
}

void VoiceReader::stop()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        // Makes the worker break off before its next part and callbacks still to come do nothing.
        ++m_shared->serial;
        m_shared->wanted = false;
        m_shared->decidingNow = {};
    }
    m_sound.cutPhrases();
}

ReadAloud::Deciding VoiceReader::deciding() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->decidingNow;
}

qint64 VoiceReader::now() const
{
    return steadyMilliseconds(std::chrono::steady_clock::now());
}
