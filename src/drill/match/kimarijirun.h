// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/kimarijidrill.h"
#include "drill/match/kimarijirunresults.h"
#include "drill/poems/poemfile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DrillClock;
class DrillTimer;

/// The run of 決まり字変化 as a screen goes through it, step by step:
///
///     Start --start--> Asking --answer--> Judged --next--> Asking …
///                        |                  |   --next, no card left--> Over
///                        +------stop--------+--------------------------> Over
///     any --reset--> Start
///
/// Each answer's time is counted in 10 ms ticks from a timer of the clock, running only while
/// a question is open. A run that ends, every card read, stopped, or closed with the window,
/// is told once to `onOver` with the results of what was answered.
class KimarijiRun
{
public:
    enum class Stage
    {
        Start,  ///< the seed and the options are chosen
        Asking, ///< a card has been read and its answer is awaited
        Judged, ///< the answer is judged and shown
        Over,   ///< the run has ended; its results show
    };

    static constexpr int tickMilliseconds = 10;

    KimarijiRun(QList<PoemRecord> poems, DrillClock &clock);
    ~KimarijiRun();

    Stage stage() const { return m_stage; }
    const QList<PoemRecord> &poems() const { return m_poems; }
    /// The seed of the run under way or last ended.
    quint64 seed() const { return m_seed; }
    /// The run under way or last ended; null before the first start.
    const KimarijiDrill *drill() const { return m_drill.get(); }
    /// The card read and what it asks about, while Asking or Judged.
    const std::optional<KimarijiRead> &read() const { return m_read; }
    /// The judgement of the last answer, while Judged.
    const std::optional<ReadJudgement> &judgement() const { return m_judgement; }
    /// Ticks counted for the question open now, or the one just judged.
    qint64 ticks() const { return m_ticks; }

    /// Each card's kimariji as the field shows it: while Asking as they were before the read,
    /// which the learner keeps in mind; once judged as they are now. Empty before a start.
    QStringList shownKimariji() const;

    /// Starts a match of `seed` under `options` and reads its first card; false but at Start.
    bool start(quint64 seed, KimarijiDrill::Options options);
    /// Goes on from a judgement to the next read, or ends the run when every card has been read;
    /// false but when Judged.
    bool next();
    /// The answer at the run's level, judged; nothing but while Asking at that level. A typed
    /// line is parted into its kimariji here.
    std::optional<ReadJudgement> answerTyped(const QString &line);
    std::optional<ReadJudgement> answerPicked(const QSet<int> &picked);
    std::optional<ReadJudgement> answerCount(int count);
    /// Ends the run under way with what was answered; false when none is under way.
    bool stop();
    /// Back to the start, the last seed kept.
    void reset();

    /// Called once for each run that ends, with its results.
    std::function<void(const KimarijiRunResults &)> onOver;

private:
    void ask();
    std::optional<ReadJudgement> judged(std::optional<ReadJudgement> judgement);
    void end();

    QList<PoemRecord> m_poems;
    std::unique_ptr<DrillTimer> m_tickTimer;
    Stage m_stage{Stage::Start};
    std::unique_ptr<KimarijiDrill> m_drill;
    std::optional<KimarijiRead> m_read;
    std::optional<ReadJudgement> m_judgement;
    QStringList m_before; // the kimariji before the read now asked about
    quint64 m_seed{0};
    qint64 m_ticks{0};
};
