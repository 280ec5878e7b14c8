// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/drillview.h"
#include "drill/session/drillstate.h"
#include "drill/session/enterrepeat.h"
#include "drill/sets/drillsetchoice.h"
#include "sound/systemsound.h"
#include "store/preferences.h"
#include "window/formenvironment.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AnswerBox;
class ClientAreaLayout;
struct PoemRecord;
class DialogHold;
class DrillPanel;
class DrillSession;
class EventLoopClock;
class HoldingNotifier;
class FieldScreen;
class KimarijiChangeScreen;
class PreferencesController;
class ScoreKeeper;
class StartPanel;
struct Scores;
class AnswerLogFile;
class DrillEngine;
class HistoryAccess;
class MainMenus;
class MessageBoxNotifier;
class PassScreens;
class PulseSound;
class VoiceReader;
class Questioner;
class ReviewPanel;
class RunReview;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct DrillRecord;
struct PoemFileError;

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
    explicit Form1(FormEnvironment environment = {}, QWidget *parent = nullptr);
    /// Runs the close path if the window was never closed, so no score is lost.
    ~Form1() override;

    /// The drill engine of this run.
    const DrillEngine &engine() const { return *m_engine; }
    /// The drill's state machine, which owns the engine.
    DrillSession &session() const { return *m_session; }
    /// 練習 > 決まり字変化 over the client area.
    KimarijiChangeScreen &kimarijiChange() const { return *m_kimarijiChange; }
    /// The statistics window while it is open, else null.
    QWidget *statisticsWindow() const;

    /// Drills the poems of `choice` from the next question on (from the first, before a drill)
    /// and keeps the choice in mirokasa.ini.
    void applyDrillSet(const DrillSetChoice &choice);

    /// Lays `panel` over the whole client area, following its size, above everything in it; it
    /// is made a child of the client area the first time. Hiding the panel uncovers what is below.
    void showOverlay(QWidget *panel);

signals:
    /// The first frame is on the screen and the turn after it is over: what may wait until the
    /// learner sees the window starts now.
    void firstFrameShown();

protected:
    /// Closes the log, then writes the score file; once, and the close is never refused.
    void closeEvent(QCloseEvent *event) override;
    /// Starts the sound connection and the history once the start panel has painted its first
    /// frame.
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    void hideStartPanel() override;

    void buildControls();
    void connectMenus();
    void connectControls();
    void loadScoreFile();
    void placeStartPanel();
    void startModeClicked(Mode mode);
    QString poemFileMessage(const PoemFileError &error, const QString &path) const;
    void showRanking();
    void hideRanking();
    /// Command6 at its place in the ranking view's top right corner.
    void placeRankingCloseButton();
    /// The start panel's line of the 出題範囲 and the hint at 友札判定, as the choice now stands.
    void showDrillSetOnStartPanel();
    /// スコアの初期化: asks, and on はい resets every score at once.
    void resetScores();
    /// Resets the weights, the saved scores and the sums, saves score.dat and says what was reset.
    void applyScoreReset();
    void finish();
    Scores currentScores() const;
    /// Gives the answer box the keys again once a menu or a box has closed during a drill.
    void refocusAnswerBox();
    /// ヘルプ > 使い方: the guide over the window, which does not wait for it.
    void showGuide();
    void showAbout();
    /// 練習 > 出題範囲: the dialog over the poem file and this run, then its choice applied.
    void chooseDrillSet();
    /// Opens the history and has every answer recorded from now on.
    void startHistory();
    /// The drill as the history keeps it.
    DrillRecord drillRecord() const;
    /// 表示 > 成績…: the statistics window over the history.
    void showStatistics();
    /// Hands a key or an input method's event of the answer box to the drill; true when it must
    /// not reach the box (feedback, a held question, お手つき, a held Enter's repeat).
    bool answerBoxKeystroke(QEvent *event);
    /// The ranking view's keys: Esc and Enter close it, and nothing reaches the controls below.
    bool rankingKeystroke(QEvent *event);
    /// Holds the question while the keys are elsewhere, and releases it on their return.
    void followFocus();
    /// A message box or a dialog opens (`true`) or closes over the window.
    void dialogHeld(bool held);
    /// While a box or a dialog stands over the window, its controls, menus and keys take nothing,
    /// as under a modal box, while its close button still closes it.
    void keepInputFromWindow(bool keep);

    /// Opens the review of this run over the client area; the current question's time waits.
    void showReview();
    /// Closes the review and goes back to the drill with the answer box focused.
    void closeReview();
    /// The review's 間違えた札だけ練習: asks この回の間違い as the drill set.
    void practiseMistakes();
    /// Esc: closes the review or the ranking when one is open, else ends the drill (練習をやめる).
    void escapePressed();
    /// The start panel again, once the drill has ended.
    void showStartPanelAgain();

    /// 練習 > 決まり字変化: its screen over the client area, over the poem file; the drill waits.
    void showKimarijiChange();
    /// The screen has closed: back to the start panel or the held drill.
    void kimarijiChangeClosed();
    /// 練習 > 一人取り: its screen over the client area; the drill waits as for 決まり字変化.
    void showField();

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
    // Every box the window shows goes through it, so that the question waits meanwhile.
    std::unique_ptr<HoldingNotifier> m_holdingNotifier;
    int m_dialogsOpen{0};
    // The message boxes and dialogs up over the window, each holding the question while it is.
    std::unique_ptr<DialogHold> m_dialogHold;
    // The control that had the keys when the first box came, given them back after the last.
    QPointer<QWidget> m_focusBeforeBoxes;
    std::unique_ptr<AnswerLogFile> m_log;
    std::unique_ptr<EventLoopClock> m_clock;
    std::unique_ptr<DrillSession> m_session;
    DrillEngine *m_engine{nullptr}; ///< the session's
    EnterRepeat m_enterRepeat;
    std::unique_ptr<ScoreKeeper> m_scoreKeeper;
    // After the engine, so that it goes first: the engine tells it of answers no more by then.
    std::unique_ptr<HistoryAccess> m_history;
    std::unique_ptr<RunReview> m_runReview;
    bool m_finished{false};
    PreferencesController *m_preferences{nullptr};

    QWidget *m_clientArea{nullptr};
    ClientAreaLayout *m_clientLayout{nullptr};
    // The poem file as read once the first frame is up, for the start panel's count of the set.
    std::optional<QList<PoemRecord>> m_startPanelPoems;
    MainMenus *m_menus{nullptr};
    ReviewPanel *m_reviewPanel{nullptr};
    KimarijiChangeScreen *m_kimarijiChange{nullptr};
    FieldScreen *m_field{nullptr};
    PassScreens *m_passScreens{nullptr};

    DrillPanel *m_drillPanel{nullptr};
    AnswerBox *m_answerBox{nullptr}; ///< the drill panel's
    StartPanel *m_startPanel{nullptr};
    QPlainTextEdit *m_rankingText{nullptr};
    QPushButton *m_rankingCloseButton{nullptr};
    QListWidget *m_rankingSorter{nullptr};
};
