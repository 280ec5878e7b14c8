// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session/drillsession.h"

// Moves a drill between its start panel, questions, feedback, ranking and results by setting
// m_phase, while the holds are kept apart so that a held question remembers its phase. A key goes
// through admitKey() first and enter() judges the text; beginFeedback() then starts a one-shot
// timer that leads through tonesOver() and feedbackOver() to openQuestion() or the results. The
// repeating ticker counts time only while counting() is true. State changes end in changed(),
// which runs the idle timer and tells the view what differs.
DrillSession::DrillSession(DrillSurroundings surroundings, DrillClock &clock, DrillStateView &view)
    : m_engine(surroundings), m_random(surroundings.random), m_view(view),
      m_ticker(clock.makeTimer("Timer1", DrillClock::Repeat::Every, [this] { tick(); })),
      m_feedbackTimer(
          clock.makeTimer("feedbackTimer", DrillClock::Repeat::Once, [this] { tonesOver(); })),
      m_idleTimer(clock.makeTimer("idleTimer", DrillClock::Repeat::Once, [this] { idled(); }))
{
    m_engine.addAnswerListener(&m_keeper);
}

DrillSession::~DrillSession() = default;

DrillState DrillSession::state() const
{
    // Held is worked out, not stored: a hold added during feedback leaves the state at Feedback
    // and shows only once the next question opens.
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
    // The ticker runs from here until close(); tick() ignores the ticks that fall outside a
    // counting question.
    m_ticker->start(tickMilliseconds);
    changed();
}

std::optional<PoemFileError> DrillSession::startMode(Mode mode, const QString &poemFilePath)
{
    // A start from any other state is ignored. The nullopt returned then looks like success, so it
    // does not prove that a session began.
    if (m_phase != DrillState::StartPanel && m_phase != DrillState::Results)
        return std::nullopt;
    m_pass.reset();
    m_engine.setQuestionOrder(nullptr);
    return begin(mode, poemFilePath);
}

std::optional<PoemFileError> DrillSession::startPass(Mode mode, const QString &poemFilePath,
                                                     PassSettings settings,
                                                     std::optional<QList<int>> only)
{
    if (m_phase != DrillState::StartPanel && m_phase != DrillState::Results)
        return std::nullopt;
    // Drawn when the first question is due, once the mode has worked out the set.
    PassOrder::Draw draw{[this] { return m_engine.eligible(); },
                         [this] { return m_engine.weight(); }};
    m_pass = std::make_unique<PassOrder>(settings, std::move(draw), m_random, std::move(only));
    // The order must be in place before begin(), because the engine may ask for the first poem
    // while the mode starts.
    m_engine.setQuestionOrder(m_pass.get());
    std::optional<PoemFileError> error = begin(mode, poemFilePath);
    if (error) {
        m_engine.setQuestionOrder(nullptr);
        m_pass.reset();
    }
    return error;
}

std::optional<PoemFileError> DrillSession::begin(Mode mode, const QString &poemFilePath)
{
    m_engine.endMode();
    Session session;
    session.started = QDateTime::currentDateTime();
    session.mode = mode;
    session.kind = m_pass ? SessionKind::Pass : SessionKind::OpenEnded;
    // The keeper is started twice: here with the time, mode and kind, and again below, once the
    // engine's start has made the set's name and the planned count known.
    m_keeper.start(session);
    m_sessionRunning = true;
    std::optional<PoemFileError> error = m_engine.startMode(mode, poemFilePath);
    // The engine can stay unstarted without an error; no question opens then and the view hears of
    // no session.
    if (error || !m_engine.started()) {
        m_sessionRunning = false;
        return error;
    }
    Session started = m_keeper.session();
    if (!m_engine.drillSet().isAll() && m_engine.limited()) {
        started.setKey = m_engine.drillSet().toStringList().join(u' ');
        started.setName = m_engine.drillSet().shortName();
    } else {
        started.setName = QStringLiteral("全札");
    }
    // 間違えた札だけ says so: the cards it was given are not the whole set.
    if (m_pass && m_pass->overGivenPoems()) {
        const QString only = QStringLiteral("間違えた札だけ");
        // A set named X becomes X・間違えた札だけ; the whole set, which has no key, gives way to 間違えた札だけ
        // alone.
        started.setName = started.setKey.isEmpty() ? only : started.setName + u'・' + only;
    }
    // Read after the engine's start because planned() is 0 until the pass has been drawn.
    started.planned = m_pass ? m_pass->planned() : 0;
    m_keeper.start(started);
    m_view.sessionStarted(m_keeper.session());
    openQuestion();
    return std::nullopt;
}

// Leaves m_phase and the call of changed() to its callers. The m_sessionRunning flag lets a
// session be ended and reported just once, even when the results are left for the start panel
// later.
void DrillSession::endSession(bool finished)
{
    m_feedbackTimer->stop();
    m_awaitingEnter = false;
    // Only the idle hold belongs to the question; a dialog or menu that is still open goes on
    // holding.
    m_holds.remove(HoldReason::Idle);
    m_engine.endMode();
    if (!m_sessionRunning)
        return;
    m_sessionRunning = false;
    m_keeper.end(QDateTime::currentDateTime(), finished);
    m_view.sessionEnded(m_keeper.session());
}

void DrillSession::returnToStartPanel()
{
    if (m_phase == DrillState::Closed)
        return;
    endSession(false);
    m_phase = DrillState::StartPanel;
    changed();
}

void DrillSession::stop()
{
    if (m_phase == DrillState::Closed || m_phase == DrillState::StartPanel ||
        m_phase == DrillState::Ranking)
        return;
    if (m_phase == DrillState::Results) {
        returnToStartPanel();
        return;
    }
    const bool answered = !m_keeper.session().answers.isEmpty();
    if (!m_pass || !answered) {
        returnToStartPanel();
        return;
    }
    // The results of what was answered, before the session is told it ended.
    m_phase = DrillState::Results;
    endSession(false);
    changed();
}

bool DrillSession::admitKey(KeyKind kind)
{
    if (m_awaitingEnter && m_phase == DrillState::Feedback) {
        // Enterで次へ: the Enter that goes on only goes on.
        if (kind == KeyKind::Enter)
            feedbackOver();
        return false;
    }
    if (!inQuestion())
        return false;
    if (!m_holds.isEmpty()) {
        // The key that wakes an idle question only wakes it: the learner looks before answering.
        if (m_holds.onlyIdle())
            release(HoldReason::Idle);
        return false;
    }
    restartIdle();
    // The engine is asked about typing keys alone, so Enter and editing keys cannot cause an お手つき.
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
    // No result means the engine judged nothing, and the question stays open.
    if (const std::optional<AnswerResult> result = m_engine.enterAnswer(text))
        beginFeedback(*result);
}

void DrillSession::hold(HoldReason reason)
{
    // Other reasons may be added outside a question, even on the start panel, and then hold the
    // next question that opens.
    if (m_phase == DrillState::Closed || m_holds.has(reason))
        return;
    // Only a question open for an answer idles.
    if (reason == HoldReason::Idle && !counting())
        return;
    m_holds.add(reason);
    changed();
}

void DrillSession::idled()
{
    if (!counting())
        return;
    // The held stretch begins at the last key or the question's opening, not a minute later:
    // the minute that went by without a key is no answering time.
    m_engine.takeBackTicks(m_idleTicks);
    m_idleTicks = 0;
    hold(HoldReason::Idle);
}

void DrillSession::restartIdle()
{
    // Timer and counter restart together, so m_idleTicks covers the same stretch that idled()
    // takes back.
    m_idleTimer->start(idleMilliseconds);
    m_idleTicks = 0;
}

void DrillSession::release(HoldReason reason)
{
    if (!m_holds.has(reason))
        return;
    // The question resumes only when this was the last reason; changed() then begins a new idle
    // minute.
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
    if (m_sessionRunning) {
        m_sessionRunning = false;
        m_keeper.end(QDateTime::currentDateTime(), false);
        m_view.sessionEnded(m_keeper.session());
    }
    m_ticker->stop();
    m_feedbackTimer->stop();
    m_idleTimer->stop();
    // Closed is final: starting, holding and returning to the start panel are all refused from
    // here on.
    m_phase = DrillState::Closed;
    changed();
}

void DrillSession::tick()
{
    if (!counting())
        return;
    m_engine.tick();
    ++m_idleTicks;
    // Checked after the engine's tick, so the question opens on the very tick that ends the
    // reveal. The change of state also restarts the idle minute.
    if (m_phase == DrillState::Revealing && !m_engine.revealing()) {
        m_phase = DrillState::Open;
        changed();
    }
}

void DrillSession::beginFeedback(AnswerResult result)
{
    // The pass moves on before the feedback is shown, so it already stands at the next card when
    // the engine goes on.
    if (m_pass)
        m_pass->answered(result);
    int milliseconds = DrillEngine::feedbackMilliseconds(result);
    // The pause is added only where a new question follows: tones of 500 ms with a pause of 1000
    // ms give 1500 ms. When Enter is awaited, the timer covers the tones alone.
    if (m_engine.nextQuestionDue() && !m_waitForEnter)
        milliseconds += m_pauseMilliseconds;
    m_phase = DrillState::Feedback;
    m_feedbackTimer->start(milliseconds);
    changed();
}

void DrillSession::tonesOver()
{
    if (m_phase != DrillState::Feedback)
        return;
    if (m_waitForEnter && m_engine.nextQuestionDue()) {
        m_awaitingEnter = true;
        return;
    }
    feedbackOver();
}

void DrillSession::feedbackOver()
{
    if (m_phase != DrillState::Feedback)
        return;
    m_awaitingEnter = false;
    if (m_pass && m_pass->finished() && m_engine.nextQuestionDue()) {
        // Set before endSession(), so a view that reads state() in sessionEnded() already finds
        // Results.
        m_phase = DrillState::Results;
        endSession(true);
        changed();
        return;
    }
    // Must come before openQuestion(), which reads from the engine whether the question is still
    // being revealed.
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
        restartIdle();
    const DrillState now = state();
    // The first call gets past this because m_shownState is still empty. The idle check above
    // needs the old value, so it must run before the update below.
    if (m_shownState == now && m_holds == m_shownHolds)
        return;
    // Stored before the view is told, so a view that calls back into the session is compared with
    // the new state.
    m_shownState = now;
    m_shownHolds = m_holds;
    m_view.showState(now, m_holds);
}
