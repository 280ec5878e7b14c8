// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/drillclock.h"
#include "drill/engine/drillengine.h"
#include "drill/session/drillstate.h"
#include "drill/session/passorder.h"
#include "drill/session/sessionkeeper.h"

#include <memory>

/// What a key or an input method's event in the answer box is to the drill.
enum class KeyKind
{
    Typing,  ///< a key with text, an input method's composition or commit, an edit such as a paste
    Enter,   ///< Return or the keypad's Enter, once: repeats are told apart before
    Editing, ///< any other key: Backspace, the arrows, an empty composition
};

/// The drill as one state machine over the engine: which state it is in, what holds it, which
/// keys reach the answer box, when ticks count and when feedback ends. All its time comes from
/// timers of the clock it is given, so nothing ever waits; the window only shows its state.
class DrillSession
{
public:
    /// The period of the ticks an answer's time is counted in.
    static constexpr int tickMilliseconds = 10;
    /// The pause after the tones of a correct answer and after a pass.
    static constexpr int defaultPauseMilliseconds = 1000;
    /// An open question with no key for this long is held until a key comes; the held stretch
    /// begins at its last key or its opening, so the minute itself is not counted.
    static constexpr int idleMilliseconds = 60 * 1000;

    DrillSession(DrillSurroundings surroundings, DrillClock &clock, DrillStateView &view);
    ~DrillSession();

    DrillSession(const DrillSession &) = delete;
    DrillSession &operator=(const DrillSession &) = delete;

    DrillEngine &engine() { return m_engine; }
    const DrillEngine &engine() const { return m_engine; }

    DrillState state() const;
    HoldReasons holds() const { return m_holds; }
    /// Whether a tick now counts towards the question's time.
    bool counting() const;

    /// At window load: the saved weights to the engine, and the ticks start.
    void startUp(const QList<double> &savedWeights);
    /// From the start panel, starts `mode`; the first question opens. Otherwise as the engine's.
    std::optional<PoemFileError> startMode(Mode mode, const QString &poemFilePath);
    /// From the start panel or the results, starts a 札流し of `mode` set up by `settings`, over
    /// the drill's set or, with `only`, over those poems of it; the first question opens.
    std::optional<PoemFileError> startPass(Mode mode, const QString &poemFilePath,
                                           PassSettings settings,
                                           std::optional<QList<int>> only = std::nullopt);
    /// Ends the drill and shows the start panel again; the run's weights stay.
    void returnToStartPanel();
    /// 練習をやめる: a 札流し with an answer shows its results, anything else ends at the start
    /// panel.
    void stop();
    /// The session running, or the last one ended.
    const Session &session() const { return m_keeper.session(); }
    /// Whether the running or last session is a 札流し, and its settings then.
    const PassOrder *pass() const { return m_pass.get(); }

    /// Whether a key of `kind` may reach the answer box. In feedback and while held none may; a
    /// key on an idle question resumes it and is dropped. The first typing key of an answer is
    /// told to the engine, and an お手つき is dropped and begins its feedback.
    bool admitKey(KeyKind kind);
    /// Enter on the open question with `text` in the answer box.
    void enter(const QString &text);

    void hold(HoldReason reason);
    void release(HoldReason reason);

    /// The ranking over the start panel, and back.
    bool showRanking();
    void closeRanking();

    /// The window closes: every timer stops and nothing more happens. Whatever was answered is
    /// already booked.
    void close();

    /// The pause after a correct answer's tones and after a pass.
    int pauseMilliseconds() const { return m_pauseMilliseconds; }
    void setPauseMilliseconds(int milliseconds) { m_pauseMilliseconds = milliseconds; }
    /// Enterで次へ: after a correct answer's tones or a pass, the next question waits for Enter
    /// instead of the pause.
    bool waitsForEnter() const { return m_waitForEnter; }
    void setWaitForEnter(bool on) { m_waitForEnter = on; }

private:
    bool inQuestion() const;
    std::optional<PoemFileError> begin(Mode mode, const QString &poemFilePath);
    void endSession(bool finished);
    void idled();
    void restartIdle();
    void tonesOver();
    void tick();
    void beginFeedback(AnswerResult result);
    void feedbackOver();
    void openQuestion();
    void changed();

    DrillEngine m_engine;
    RandomSource &m_random;
    DrillStateView &m_view;
    SessionKeeper m_keeper;
    bool m_sessionRunning{false};
    std::unique_ptr<PassOrder> m_pass;
    bool m_waitForEnter{false};
    bool m_awaitingEnter{false}; ///< feedback is over but for the Enter that goes on
    DrillState m_phase{DrillState::StartPanel};
    HoldReasons m_holds;
    int m_pauseMilliseconds{defaultPauseMilliseconds};
    std::unique_ptr<DrillTimer> m_ticker;
    std::unique_ptr<DrillTimer> m_feedbackTimer;
    std::unique_ptr<DrillTimer> m_idleTimer;
    qint64 m_idleTicks{0}; ///< ticks counted since the idle minute began
    // What the view was last told; nothing before the first change.
    std::optional<DrillState> m_shownState;
    HoldReasons m_shownHolds;
};
