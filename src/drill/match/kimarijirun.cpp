// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/match/kimarijirun.h"

#include "drill/drillclock.h"

// Takes a screen through one run, with m_stage deciding which calls are accepted. start and next
// both go through ask, which opens a question and starts the timer; an accepted answer passes
// through judged, which stops it. Running out of cards and stop both lead to end, which hands the
// results to onOver.
KimarijiRun::KimarijiRun(QList<PoemRecord> poems, DrillClock &clock)
    : m_poems(std::move(poems)),
      m_tickTimer(clock.makeTimer("kimarijiTickTimer", DrillClock::Repeat::Every, [this] {
          if (m_stage == Stage::Asking)
              ++m_ticks;
      }))
{
}

// Defined here because the header only forward-declares DrillTimer, and unique_ptr needs the full
// type to delete it.
KimarijiRun::~KimarijiRun() = default;

QStringList KimarijiRun::shownKimariji() const
{
    if (!m_drill)
        return {};
    if (m_stage == Stage::Asking)
        return m_before;
    return m_drill->shownKimariji();
}

bool KimarijiRun::start(quint64 seed, KimarijiDrill::Options options)
{
    if (m_stage != Stage::Start)
        return false;
    m_seed = seed;
    m_drill = std::make_unique<KimarijiDrill>(m_poems, seed, options);
    ask();
    return true;
}

bool KimarijiRun::next()
{
    if (m_stage != Stage::Judged)
        return false;
    ask();
    return true;
}

void KimarijiRun::ask()
{
    // Must come before readNext, which already moves the drill's texts on to the state after the
    // read.
    m_before = m_drill->shownKimariji();
    m_judgement.reset();
    m_read = m_drill->readNext();
    // With no poems the very first read lands here, so start still returns true but the stage is
    // already Over.
    if (!m_read) {
        end();
        return;
    }
    m_stage = Stage::Asking;
    m_ticks = 0;
    m_tickTimer->start(tickMilliseconds);
}

std::optional<ReadJudgement> KimarijiRun::answerTyped(const QString &line)
{
    if (m_stage != Stage::Asking)
        return std::nullopt;
    return judged(m_drill->answerTyped(splitTypedKimariji(line), m_ticks));
}

std::optional<ReadJudgement> KimarijiRun::answerPicked(const QSet<int> &picked)
{
    if (m_stage != Stage::Asking)
        return std::nullopt;
    return judged(m_drill->answerPicked(picked, m_ticks));
}

std::optional<ReadJudgement> KimarijiRun::answerCount(int count)
{
    if (m_stage != Stage::Asking)
        return std::nullopt;
    return judged(m_drill->answerCount(count, m_ticks));
}

std::optional<ReadJudgement> KimarijiRun::judged(std::optional<ReadJudgement> judgement)
{
    // A refused answer, such as one of another level, leaves the question open and the timer
    // running.
    if (!judgement)
        return judgement;
    m_tickTimer->stop();
    m_judgement = judgement;
    m_stage = Stage::Judged;
    return judgement;
}

bool KimarijiRun::stop()
{
    if (m_stage != Stage::Asking && m_stage != Stage::Judged)
        return false;
    end();
    return true;
}

void KimarijiRun::end()
{
    // The stage is Over before onOver is called, so a stop from inside the callback returns false
    // and the run is not reported twice.
    m_tickTimer->stop();
    m_stage = Stage::Over;
    m_read.reset();
    if (onOver)
        onOver(m_drill->results());
}

void KimarijiRun::reset()
{
    // Ends a run without telling onOver. The drill is kept, so its results can be read until the
    // next start replaces it.
    m_tickTimer->stop();
    m_stage = Stage::Start;
    m_read.reset();
    m_judgement.reset();
}
