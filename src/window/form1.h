// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/drillview.h"
#include "drill/session/drillstate.h"
#include "drill/sets/drillsetchoice.h"
#include "sound/systemsound.h"
#include "store/preferences.h"
#include "window/formenvironment.h"

#include <QWidget>

#include <memory>

class AnswerBox;
class ClientAreaLayout;
class DrillPanel;
class DrillSetScreen;
class DrillSession;
class EventLoopClock;
class KimarijiChangeScreen;
class FieldHandOver;
class KimarijiHandOver;
class PreferencesController;
class ScoreKeeper;
class StartPanel;
class WindowHolds;
struct Scores;
class AnswerLogFile;
class DrillEngine;
class HistoryAccess;
class MainMenus;
class MessageBoxNotifier;
class PassScreens;
class PoemFileAccess;
class PulseSound;
class VoiceReader;
class Questioner;
class ScoresScreen;
class ReviewScreen;

/// The program's one window: a menu bar over the client area, which holds the start panel with
/// its settings over the drill panel. It turns its events into calls of the drill's state machine,
/// shows the state and what the engine shows, and keeps the score file and the answer log at load
/// and close.
class Form1 : public QWidget, private DrillView, private DrillStateView
{
    Q_OBJECT

public:
    /// Loads the window: fills the setting lists, reads the score file, starts the engine, puts
    /// the start panel over the window and starts the 10 ms timer.
    explicit Form1(const FormEnvironment &environment = {}, QWidget *parent = nullptr);
    /// Runs the close path if the window was never closed, so no score is lost.
    ~Form1() override;

    /// The drill engine of this run.
    const DrillEngine &engine() const { return *m_engine; }
    /// The drill's state machine, which owns the engine.
    DrillSession &session() const { return *m_session; }
    /// 練習 > 決まり字変化 over the client area.
    KimarijiChangeScreen &kimarijiChange() const;
    /// The statistics window while it is open, else null.
    QWidget *statisticsWindow() const;

    /// Drills the poems of `choice` from the next question on (from the first, before a drill)
    /// and keeps the choice in mirokasa.ini.
    void applyDrillSet(const DrillSetChoice &choice);

    /// Lays `panel` over the whole client area, following its size, above everything in it; it
    /// is made a child of the client area the first time. Hiding the panel uncovers what is below.
    void showOverlay(QWidget *panel);

    /// Closes the window because the system asks the program to end (SIGTERM, SIGINT, SIGHUP, a
    /// logoff): as the close button does, but no box opens, so nothing keeps the program
    /// running; what goes wrong is written to standard error and said at the next start.
    void endAtSystemRequest();

signals:
    /// The first frame is on the screen and the turn after it is over: what may wait until the
    /// learner sees the window starts now.
    void firstFrameShown();

protected:
    /// Closes the log, then writes the score file; once, and the close is never refused.
    void closeEvent(QCloseEvent *event) override;
    /// Holds the question while another window has the keys, and gives them back on return.
    void changeEvent(QEvent *event) override;

private:
    void setCaption(const QString &caption) override;
    void setResultLine(const QString &text) override;
    void showState(DrillState state, HoldReasons holds) override;
    void sessionStarted(const Session &session) override;
    void sessionEnded(const Session &session) override;
    void markAnswerAt(qsizetype position) override;
    void showQuestion(const QString &question, Mode mode) override;
    void showDecidedQuestion(const QString &question, int decidedLength) override;
    void clearAnswer() override;
    void showDrill() override;

    /// What waits until the learner sees the window: the settings panel, the sound connection,
    /// the history and the poem file for the start panel's count, each in a turn of its own after
    /// the start panel's first frame.
    void startAfterFirstFrame();
    void connectMenus();
    void connectControls();
    void startModeClicked(Mode mode);
    void finish();
    /// Gives the answer box the keys again once a menu or a box has closed during a drill.
    /// Whether the 決まり字変化 or the 一人取り screen lies over the drill.
    bool screenOverDrill() const;
    void refocusAnswerBox();
    /// Esc: closes the review or the ranking when one is open, else ends the drill (練習をやめる).
    void escapePressed();
    /// The start panel again, once the drill has ended.
    void showStartPanelAgain();

    QString m_programDirectory;
    QString m_workingDirectory;
    std::unique_ptr<SystemSound> m_ownSound;
    std::unique_ptr<VoiceReader> m_voice; ///< reads the questions aloud, through m_ownSound
    std::unique_ptr<MessageBoxNotifier> m_ownNotifier;
    std::unique_ptr<RandomSource> m_ownRandom;
    Sound *m_sound{nullptr};
    Notifier *m_notifier{nullptr};
    Questioner *m_questioner{nullptr};
    RandomSource *m_random{nullptr};
    // The boxes and dialogs over the window, each holding the question while it is up, and the
    // keys in another window.
    std::unique_ptr<WindowHolds> m_holds;
    std::unique_ptr<PoemFileAccess> m_poemFile;
    std::unique_ptr<AnswerLogFile> m_log;
    std::unique_ptr<EventLoopClock> m_clock;
    std::unique_ptr<DrillSession> m_session;
    DrillEngine *m_engine{nullptr}; ///< the session's
    std::unique_ptr<ScoreKeeper> m_scoreKeeper;
    // After the engine, so that it goes first: the engine tells it of answers no more by then.
    std::unique_ptr<HistoryAccess> m_history;
    bool m_finished{false};
    PreferencesController *m_preferences{nullptr};

    QWidget *m_clientArea{nullptr};
    ClientAreaLayout *m_clientLayout{nullptr};
    DrillSetScreen *m_drillSets{nullptr};
    MainMenus *m_menus{nullptr};
    ReviewScreen *m_review{nullptr};
    KimarijiHandOver *m_kimariji{nullptr};
    FieldHandOver *m_field{nullptr};
    PassScreens *m_passScreens{nullptr};

    DrillPanel *m_drillPanel{nullptr};
    AnswerBox *m_answerBox{nullptr}; ///< the drill panel's
    StartPanel *m_startPanel{nullptr};
    ScoresScreen *m_scores{nullptr};
};
