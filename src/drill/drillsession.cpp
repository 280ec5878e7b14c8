// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/drillsession.h"

// Runs a drill as a set of phases laid over the engine, which keeps the questions, scores and tick
// count. Three timers feed it: the ticker moves the engine on, the feedback timer ends a shown
// result, and the idle timer puts a hold on a neglected question. Keys pass admitKey, answers go
// through enter, and a result leads to Feedback and then back to a question. Each change of phase
// or holds ends in changed(), which sets the idle timer and tells the view.
DrillSession::DrillSession(DrillSurroundings surroundings, DrillClock &clock, DrillStateView &view)
    : m_engine(surroundings), m_view(view),
      m_ticker(clock.makeTimer("Timer1", DrillClock::Repeat::Every, [this] { tick(); })),
      m_feedbackTimer(
          clock.makeTimer("feedbackTimer", DrillClock::Repeat::Once, [this] { feedbackOver(); })),
      m_idleTimer(clock.makeTimer("idleTimer", DrillClock::Repeat::Once,
                                  [this] { hold(HoldReason::Idle); }))
{
}

DrillSession::~DrillSession() = default;

DrillState DrillSession::state() const
{
    // Held is derived, never stored in m_phase, so lifting the last hold returns a question to
    // Revealing or Open as it was.
    if (inQuestion() && !m_holds.isEmpty())
        return DrillState::Held;
    return m_phase;
}

bool DrillSession::inQuestion() const
{
    return m_phase == DrillState::Revealing || m_phase == DrillState::Open;
}

bool DrillSession::counting() const
{
    return inQuestion() && m_holds.isEmpty();
}

void DrillSession::startUp(const QList<double> &savedWeights)
{
    m_engine.startUp(savedWeights);
    m_ticker->start(tickMilliseconds);
    changed();
}

std::optional<PoemFileError> DrillSession::startMode(Mode mode, const QString &poemFilePath)
{
    if (m_phase != DrillState::StartPanel)
        return std::nullopt;
    std::optional<PoemFileError> error = m_engine.startMode(mode, poemFilePath);
    if (!error && m_engine.started())
        openQuestion();
    return error;
}

void DrillSession::returnToStartPanel()
{
    if (m_phase == DrillState::Closed)
        return;
    m_feedbackTimer->stop();
    // An idle hold left here would make the next drill's first question open as Held; holds for
    // other reasons stay.
    m_holds.remove(HoldReason::Idle);
    m_phase = DrillState::StartPanel;
    changed();
}

bool DrillSession::admitKey(KeyKind kind)
{
    if (!inQuestion())
        return false;
    if (!m_holds.isEmpty()) {
        // The key that wakes an idle question only wakes it: the learner looks before answering.
        if (m_holds.onlyIdle())
            release(HoldReason::Idle);
        return false;
    }
    m_idleTimer->start(idleMilliseconds);
    // Only typing can be a false start; other keys pass without setting the engine's first-key
    // time.
    if (kind == KeyKind::Typing && !m_engine.firstKeystroke()) {
        beginFeedback(AnswerResult::Otetsuki);
        return false;
    }
    return true;
}

void DrillSession::enter(const QString &text)
{
    if (!counting())
        return;
    // No result means the engine found the text too short, so the question stays open and its time
    // runs on.
    if (const std::optional<AnswerResult> result = m_engine.enterAnswer(text))
        beginFeedback(*result);
}

void DrillSession::hold(HoldReason reason)
{
    // Other reasons are kept even outside a question, and take effect once one opens.
    if (m_phase == DrillState::Closed || m_holds.has(reason))
        return;
    // Only a question open for an answer idles.
    if (reason == HoldReason::Idle && !counting())
        return;
    m_holds.add(reason);
    changed();
}

void DrillSession::release(HoldReason reason)
{
    if (!m_holds.has(reason))
        return;
    m_holds.remove(reason);
    changed();
}

bool DrillSession::showRanking()
{
    if (m_phase != DrillState::StartPanel)
        return false;
    m_phase = DrillState::Ranking;
    changed();
    return true;
}

void DrillSession::closeRanking()
{
    if (m_phase != DrillState::Ranking)
        return;
    m_phase = DrillState::StartPanel;
    changed();
}

void DrillSession::close()
{
    m_ticker->stop();
    m_feedbackTimer->stop();
    m_idleTimer->stop();
    m_phase = DrillState::Closed;
    changed();
}

void DrillSession::tick()
{
    // Skipping the engine's tick freezes its count and the reveal during holds and feedback.
    if (!counting())
        return;
    m_engine.tick();
    if (m_phase == DrillState::Revealing && !m_engine.revealing()) {
        m_phase = DrillState::Open;
        changed();
    }
}

void DrillSession::beginFeedback(AnswerResult result)
{
    int milliseconds = DrillEngine::feedbackMilliseconds(result);
    // The engine has already judged: a right answer or a pass gets its tones' time plus the pause,
    // a wrong answer or false start only the tone's.
    if (m_engine.nextQuestionDue())
        milliseconds += m_pauseMilliseconds;
    m_phase = DrillState::Feedback;
    m_feedbackTimer->start(milliseconds);
    changed();
}

void DrillSession::feedbackOver()
{
    if (m_phase != DrillState::Feedback)
        return;
    // Moves to a new question only if one is due; otherwise the same one reopens, still Revealing
    // if its deciding kana has not been reached.
    m_engine.endFeedback();
    openQuestion();
}

void DrillSession::openQuestion()
{
    m_phase = m_engine.revealing() ? DrillState::Revealing : DrillState::Open;
    changed();
}

void DrillSession::changed()
{
    // The idle clock runs only while a question counts, and from its last key or its opening.
    if (!counting())
        m_idleTimer->stop();
    else if (!m_idleTimer->isActive() || state() != m_shownState)
        m_idleTimer->start(idleMilliseconds);
    const DrillState now = state();
    if (m_shownState == now && m_holds == m_shownHolds)
        return;
    // Stored before the view is called, so a nested call compares against the new state.
    m_shownState = now;
    m_shownHolds = m_holds;
    m_view.showState(now, m_holds);
}
