// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/field/fieldrun.h"

#include "drill/drillclock.h"
#include "drill/kana/lowerreading.h"
#include "drill/kana/upperreading.h"

#include <algorithm>

namespace {

// Reads the cards of a dealt field aloud one after another and judges the touches made meanwhile.
// After start, a repeating timer calls poll, which leads from the prelude to an upper phrase, its
// lower phrase and the next card, waiting for each phrase to end. touch cuts an upper phrase short
// when its card is taken; otherwise poll notes the miss. Both measure time by the voice's clock
// and do nothing while paused. The run closes in end, which hands over the results, and reset must
// follow before another start.
constexpr int preludeMorae = 31;

} // namespace

const QString FieldRun::preludeSpoken =
    QStringLiteral("なにわずにさくやこのはなふゆごもりいまわはるべとさくやこのはな");

// The poems are moved into the member first, so the rule must be built from m_poems, and the full
// lengths from the rule with no card read. This relies on the members being declared in that
// order.
FieldRun::FieldRun(QList<PoemRecord> poems, DrillClock &clock, ReadAloud &voice)
    : m_poems(std::move(poems)), m_clock(clock), m_voice(voice), m_rule(m_poems),
      m_fullLengths(m_rule.lengths({}))
{
    m_poll = m_clock.makeTimer("field.poll", DrillClock::Repeat::Every, [this] { poll(); });
}

FieldRun::~FieldRun()
{
    // The voice is only borrowed, so a run destroyed halfway must silence it; the callbacks are
    // not called.
    if (m_stage == Stage::Reading)
        m_voice.stop();
}

bool FieldRun::start(quint64 seed, FieldSize size, bool sending)
{
    if (m_stage != Stage::Start)
        return false;
    m_field = dealField(seed, size, int(m_poems.size()));
    m_sending = sending;
    m_read = QList<bool>(m_poems.size(), false);
    m_position = 0;
    m_readCard = -1;
    m_readLength = 0;
    m_missedShown = -1;
    m_sendSpot = -1;
    m_paused = false;
    m_results = {};
    m_results.seed = seed;
    m_results.size = size;
    m_results.cards = m_field.count(FieldSide::Own) + m_field.count(FieldSide::Opponent);
    m_stage = Stage::Reading;
    readPrelude();
    m_poll->start(pollMilliseconds);
    changed();
    return true;
}

void FieldRun::readPhrase(const QString &spoken, int morae, int decidingMora)
{
    // Taken before the voice starts, as a silent voice has its phrase end and deciding moment
    // reckoned from here.
    m_phraseStart = m_voice.now();
    m_phraseMorae = morae;
    m_decidingMora = decidingMora;
    m_voice.read(spoken, decidingMora);
}

void FieldRun::readPrelude()
{
    m_phase = Phase::Prelude;
    // The last mora "decides" only so that the voice tells when each mora sounds.
    readPhrase(preludeSpoken, preludeMorae, preludeMorae - 1);
}

void FieldRun::readUpper()
{
    m_phase = Phase::Upper;
    m_fouled = false;
    const PoemRecord &poem = m_poems[m_readCard];
    // The deciding mora counts from 0: a kimariji of 3 is decided at mora 2, and a length of 0 at
    // mora 0.
    readPhrase(spokenUpperPhrase(poem.kaminoku), int(upperPhraseSounds(poem.kaminoku).size()),
               std::max(m_readLength - 1, 0));
}

void FieldRun::readLower()
{
    m_phase = Phase::Lower;
    const PoemRecord &poem = m_poems[m_readCard];
    const int morae = int(lowerPhraseSounds(poem.shimonoku).size());
    readPhrase(spokenLowerPhrase(poem.shimonoku), morae, std::max(morae - 1, 0));
}

std::optional<qint64> FieldRun::phraseEnd() const
{
    const ReadAloud::Deciding heard = m_voice.deciding();
    if (heard.state == ReadAloud::Deciding::State::Pending)
        return std::nullopt;
    if (heard.state == ReadAloud::Deciding::State::Known && !heard.moraAt.isEmpty()) {
        const qsizetype n = heard.moraAt.size();
        // The average gap between onsets stands for one mora: 17 onsets from 100 to 2500 ms give
        // 150, so the phrase ends at 2800.
        const qint64 mora =
            n > 1 ? (heard.moraAt.back() - heard.moraAt.front()) / (n - 1) : silentMoraMilliseconds;
        // The last vowel is held past its mora's length, and the silence after the phrase must
        // not be cut short: two morae from the last one's onset.
        return heard.moraAt.back() + 2 * mora;
    }
    // With only the deciding onset known, the remaining morae are added at the silent pace: 17
    // morae decided at mora 2 leave 15.
    if (heard.state == ReadAloud::Deciding::State::Known)
        return heard.at + silentMoraMilliseconds * (m_phraseMorae - m_decidingMora);
    return m_phraseStart + silentMoraMilliseconds * m_phraseMorae;
}

std::optional<qint64> FieldRun::decidingAt(bool *byEar) const
{
    const ReadAloud::Deciding heard = m_voice.deciding();
    *byEar = heard.state == ReadAloud::Deciding::State::Known;
    switch (heard.state) {
    case ReadAloud::Deciding::State::Pending:
        return std::nullopt;
    case ReadAloud::Deciding::State::Known:
        return heard.at;
    case ReadAloud::Deciding::State::Silent:
        break;
    }
    return m_phraseStart + silentMoraMilliseconds * m_decidingMora;
}

void FieldRun::poll()
{
    if (m_stage != Stage::Reading || m_paused)
        return;
    const std::optional<qint64> ends = phraseEnd();
    // While the voice has yet to report its timing, the end is unknown and the run waits.
    if (!ends)
        return;
    const qint64 now = m_voice.now();
    switch (m_phase) {
    case Phase::Prelude:
        if (now < *ends + pauseMilliseconds)
            return;
        break;
    case Phase::Upper:
        if (now < *ends + untakenMilliseconds)
            return;
        // A take would already have moved the phase to Lower, so a card still on the field here
        // was missed. One without a spot is no miss.
        if (m_field.spotOf(m_readCard) >= 0) {
            m_results.missed.append({m_readCard, m_readLength, m_fullLengths.value(m_readCard)});
            // The missed card stays in view through the lower phrase and is cleared before the
            // next card.
            m_missedShown = m_readCard;
        }
        readLower();
        changed();
        return;
    case Phase::Lower:
        // An open offer to send a card holds the run here, with no time limit, until touch sends
        // one.
        if (now < *ends + pauseMilliseconds || sendOffered())
            return;
        break;
    }
    // The next card's upper phrase, or the end.
    if (m_missedShown >= 0) {
        // Cleared before the count below, so that missing the last card on the field ends the run.
        m_field.card[m_field.spotOf(m_missedShown)] = -1;
        m_missedShown = -1;
    }
    const bool fieldLeft = m_field.count(FieldSide::Own) + m_field.count(FieldSide::Opponent) > 0;
    if (!fieldLeft || m_position >= m_field.order.size()) {
        end();
        return;
    }
    m_readCard = m_field.order[m_position++];
    // The length is asked before the card is marked as read, so only the cards read earlier can
    // shorten it.
    m_readLength = m_rule.lengths(m_read).value(m_readCard);
    m_read[m_readCard] = true;
    m_results.reads = m_position;
    readUpper();
    changed();
}

FieldRun::Touch FieldRun::foul(int touched)
{
    if (m_fouled)
        return Touch::Ignored; // one お手つき a reading
    m_fouled = true;
    m_results.fouls.append({m_readCard, touched, m_field.sideOf(m_readCard) == FieldSide::Dead});
    changed();
    return Touch::Otetsuki;
}

FieldRun::Touch FieldRun::touch(int poem)
{
    if (m_stage != Stage::Reading || m_paused)
        return Touch::Ignored;
    const qsizetype spot = m_field.spotOf(poem);
    if (spot < 0)
        return Touch::Ignored;
    const FieldSide side = m_field.spots[spot].side;
    if (m_phase == Phase::Lower && sendOffered()) {
        if (side != FieldSide::Own || poem == m_missedShown)
            return Touch::Ignored;
        // The sent card fills the spot that the taken one left on the other side, and its own spot
        // stays empty.
        m_field.card[m_sendSpot] = poem;
        m_field.card[spot] = -1;
        m_sendSpot = -1;
        m_results.sent.append(poem);
        changed();
        return Touch::Sent;
    }
    if (m_phase != Phase::Upper)
        return Touch::Ignored;
    const FieldSide readSide = m_field.sideOf(m_readCard);
    // With a card off the field being read, touching any card is a foul; otherwise only the wrong
    // side is. A wrong card on the right side has no effect.
    if (readSide == FieldSide::Dead || side != readSide)
        return foul(poem);
    if (poem != m_readCard)
        return Touch::NoEffect;

    bool byEar = true;
    const std::optional<qint64> deciding = decidingAt(&byEar);
    const qint64 now = m_voice.now();
    FieldTake taken;
    taken.poem = poem;
    taken.readIndex = m_position - 1;
    taken.side = side;
    taken.kimarijiLength = m_readLength;
    taken.fullLength = m_fullLengths.value(poem);
    // A deciding sound not yet timed counts as not yet heard, so the take is early and its
    // reaction stays 0.
    taken.early = !deciding || now < *deciding;
    taken.reaction = taken.early ? 0 : now - *deciding;
    taken.byEar = byEar;
    m_results.takes.append(taken);
    m_field.card[spot] = -1;
    // A card is owed only for a take from the other side, with sending on and a card left to send.
    if (side == FieldSide::Opponent && m_sending && m_field.count(FieldSide::Own) > 0)
        m_sendSpot = spot;
    // The rest of the upper phrase is silenced before the lower one starts.
    m_voice.stop();
    readLower();
    changed();
    return taken.early ? Touch::TakenEarly : Touch::Taken;
}

bool FieldRun::pause()
{
    if (m_stage != Stage::Reading || m_paused)
        return false;
    m_paused = true;
    m_poll->stop();
    m_voice.stop();
    changed();
    return true;
}

bool FieldRun::resume()
{
    if (m_stage != Stage::Reading || !m_paused)
        return false;
    m_paused = false;
    // The interrupted phrase is read again from its beginning, which also restarts its timing.
    switch (m_phase) {
    case Phase::Prelude:
        readPrelude();
        break;
    case Phase::Upper: {
        // readUpper clears the foul flag, so it is carried over; otherwise a pause would allow a
        // second foul on the same card.
        const bool fouled = m_fouled;
        readUpper();
        m_fouled = fouled;
        break;
    }
    case Phase::Lower:
        readLower();
        break;
    }
    m_poll->start(pollMilliseconds);
    changed();
    return true;
}

bool FieldRun::stop()
{
    if (m_stage != Stage::Reading)
        return false;
    end();
    return true;
}

void FieldRun::end()
{
    m_poll->stop();
    m_voice.stop();
    // The stage is set before the callbacks run, so they already find the run over.
    m_stage = Stage::Over;
    m_sendSpot = -1;
    changed();
    if (onOver)
        onOver(m_results);
}

void FieldRun::reset()
{
    // Leaving a running game goes through end, so onOver still receives the results so far before
    // the stage returns to Start.
    if (m_stage == Stage::Reading)
        stop();
    m_stage = Stage::Start;
    m_readCard = -1;
    m_missedShown = -1;
    changed();
}

void FieldRun::changed()
{
    if (onChanged)
        onChanged();
}
