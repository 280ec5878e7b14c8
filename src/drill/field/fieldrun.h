// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/field/fielddeal.h"
#include "drill/field/fieldresults.h"
#include "drill/match/currentkimariji.h"
#include "drill/poems/poemfile.h"
#include "drill/readaloud.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DrillClock;
class DrillTimer;

/// The run of 一人取り: a field dealt from a seed, the cards read aloud in the match's order and
/// on the match's schedule, and the learner's touches judged by the competition rules.
///
///     Start --start--> Reading: Prelude (序歌) → Upper (a card, open to take)
///                               → Lower (its lower phrase, then a pause) → Upper … → Over
///     Reading --stop, or no card left on the field--> Over;   any --reset--> Start
///
/// The reading goes on by itself: a card's lower phrase starts after it is taken, or once it has
/// stayed untaken for 3 s after its upper phrase ended (it is then marked missed, and cleared when
/// the next card's upper phrase starts); the next card's upper phrase starts a second after the
/// lower phrase ends. Time is the voice's own clock (`ReadAloud::now`), looked at every 10 ms by
/// a timer of the drill's clock; a phrase's end is its last mora's onset and two morae more
/// (its last vowel held). A
/// voice that stays silent reads at 250 ms a mora, and its takes are marked as not timed by ear.
class FieldRun
{
public:
    enum class Stage
    {
        Start,
        Reading,
        Over,
    };
    enum class Phase
    {
        Prelude, ///< the 序歌
        Upper,   ///< a card's upper phrase and the wait after it: the card can be taken
        Lower,   ///< the lower phrase of the card just read, and the pause after it
    };
    /// What a touch did.
    enum class Touch
    {
        Ignored,    ///< nothing is being read, or the touch was on no card
        Taken,      ///< the card read, after its deciding sound began
        TakenEarly, ///< the card read, before its deciding sound began (決まる前)
        Otetsuki,   ///< a card of the other territory, or any card during a 空札
        NoEffect,   ///< another card in the read card's own territory
        Sent,       ///< one of the learner's cards sent across (送り札)
    };

    static constexpr int pollMilliseconds = 10;
    static constexpr qint64 untakenMilliseconds = 3000;
    static constexpr qint64 pauseMilliseconds = 1000;
    static constexpr qint64 silentMoraMilliseconds = 250;
    /// The 序歌 as the voice says it.
    static const QString preludeSpoken;

    FieldRun(QList<PoemRecord> poems, DrillClock &clock, ReadAloud &voice);
    ~FieldRun();
    FieldRun(const FieldRun &) = delete;
    FieldRun &operator=(const FieldRun &) = delete;

    Stage stage() const { return m_stage; }
    Phase phase() const { return m_phase; }
    bool paused() const { return m_paused; }
    const QList<PoemRecord> &poems() const { return m_poems; }
    /// The field as it lies now.
    const FieldDeal &field() const { return m_field; }
    /// The card being read (its upper or lower phrase), or -1 during the 序歌 and before.
    int readCard() const { return m_readCard; }
    /// How many cards have been read, the one being read among them.
    int readCount() const { return m_position; }
    /// The kimariji of the card being read as it was when its reading began.
    int readKimarijiLength() const { return m_readLength; }
    /// The card left untaken and marked missed, until the next card's upper phrase starts; -1 for
    /// none.
    int missedCard() const { return m_missedShown; }
    /// Whether a card taken from 敵陣 waits for one of the learner's cards to be sent.
    bool sendOffered() const { return m_sendSpot >= 0; }
    /// The results of what has been played so far (the whole run once Over).
    const FieldRunResults &results() const { return m_results; }

    /// Deals the field of `size` from `seed` and reads the 序歌; with `sending`, a take from 敵陣
    /// offers a 送り札. False but at Start.
    bool start(quint64 seed, FieldSize size, bool sending);
    /// The learner touches card `poem`.
    Touch touch(int poem);
    /// Pauses the reading; the phrase under way is read again from its start on resume.
    bool pause();
    bool resume();
    /// Ends the run under way; false when none is.
    bool stop();
    /// Back to the start.
    void reset();

    /// Called after anything the field shows has changed.
    std::function<void()> onChanged;
    /// Called once for each run that ends, with its results.
    std::function<void(const FieldRunResults &)> onOver;

private:
    void poll();
    void readPrelude();
    void readUpper();
    void readLower();
    void readPhrase(const QString &spoken, int morae, int decidingMora);
    std::optional<qint64> phraseEnd() const;
    std::optional<qint64> decidingAt(bool *byEar) const;
    Touch foul(int touched);
    void take();
    void end();
    void changed();

    QList<PoemRecord> m_poems;
    DrillClock &m_clock;
    ReadAloud &m_voice;
    CurrentKimariji m_rule;
    QList<int> m_fullLengths;
    std::unique_ptr<DrillTimer> m_poll;
    Stage m_stage{Stage::Start};
    Phase m_phase{Phase::Prelude};
    bool m_paused{false};
    bool m_sending{true};
    FieldDeal m_field;
    QList<bool> m_read;
    int m_position{0};
    int m_readCard{-1};
    int m_readLength{0};
    bool m_fouled{false};
    int m_missedShown{-1};
    qsizetype m_sendSpot{-1};
    // the phrase being read
    qint64 m_phraseStart{0};
    int m_phraseMorae{0};
    int m_decidingMora{-1};
    FieldRunResults m_results;
};
