// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/drillsetchoice.h"
#include "drill/drillview.h"
#include "sound/systemsound.h"
#include "store/preferences.h"
#include "window/formenvironment.h"

#include <QWidget>

#include <array>
#include <memory>

class AnswerBox;
class ScoreKeeper;
class StaleEnterFilter;
class WatchedSound;
struct Scores;
class AnswerLogFile;
class DrillEngine;
class HistoryAccess;
class MainMenus;
class MessageBoxNotifier;
class Questioner;
class ReviewPanel;
class RunReview;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
struct DrillRecord;
struct PoemFileError;

/// The program's one window: a menu bar over the client area, which holds the start panel with
/// its settings, then the question, the result line and the answer box of a drill. It turns its
/// events into calls of the drill engine, shows what the engine shows, and keeps the score file
/// and the answer log at load and close, and the preferences whenever one changes.
class Form1 : public QWidget, private DrillView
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
    /// The statistics window while it is open, else null.
    QWidget *statisticsWindow() const;

    /// Drills the poems of `choice` from the next question on (from the first, before a drill)
    /// and keeps the choice in mirokasa.ini.
    void applyDrillSet(const DrillSetChoice &choice);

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

private:
    void setCaption(const QString &caption) override;
    void setResultLine(const QString &text) override;
    void repaintResultLine() override;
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
    void resetScores();
    void judgedLengthEdited();
    void finish();
    Scores currentScores() const;
    /// Gives the answer box the keys again once a menu or a box has closed during a drill.
    void refocusAnswerBox();
    void showGuide();
    void showAbout();
    /// Writes the preferences after a change; a failure is said once and costs nothing else.
    void savePreferences();
    /// 練習 > 出題範囲: the dialog over the poem file and this run, then its choice applied.
    void chooseDrillSet();
    void setTomofudaJudging(bool on);
    /// Turns romaji input in the answer box on or off, and keeps the choice.
    void setRomajiInput(bool on);
    /// Opens the history and has every answer recorded from now on.
    void startHistory();
    /// The drill as the history keeps it.
    DrillRecord drillRecord() const;
    /// 表示 > 成績…: the statistics window over the history.
    void showStatistics();
    /// Hands the reading preferences to the engine, from its next question on.
    void applyReadingPreferences();
    /// Tells the engine of the first keystroke of an answer box event; true when it must not
    /// reach the box (お手つき).
    bool answerBoxKeystroke(QEvent *event);
    /// Opens the review of this run over the client area; the current question's time waits.
    void showReview();
    /// Closes the review and goes back to the drill with the answer box focused.
    void closeReview();
    /// The review's 間違えた札だけ練習: asks この回の間違い as the drill set.
    void practiseMistakes();

    QString m_programDirectory;
    QString m_workingDirectory;
    std::unique_ptr<SystemSound> m_ownSound;
    std::unique_ptr<MessageBoxNotifier> m_ownNotifier;
    std::unique_ptr<RandomSource> m_ownRandom;
    Sound *m_sound{nullptr};
    Notifier *m_notifier{nullptr};
    Questioner *m_questioner{nullptr};
    RandomSource *m_random{nullptr};
    std::unique_ptr<AnswerLogFile> m_log;
    // Tells the Enter filter when each tone and pause ends; the engine plays through it.
    std::unique_ptr<WatchedSound> m_watchedSound;
    StaleEnterFilter *m_enterFilter{nullptr};
    std::unique_ptr<DrillEngine> m_engine;
    std::unique_ptr<ScoreKeeper> m_scoreKeeper;
    // After the engine, so that it goes first: the engine tells it of answers no more by then.
    std::unique_ptr<HistoryAccess> m_history;
    std::unique_ptr<RunReview> m_runReview;
    bool m_finished{false};
    Preferences m_preferences;
    bool m_preferencesFailureShown{false};

    QWidget *m_clientArea{nullptr};
    MainMenus *m_menus{nullptr};
    ReviewPanel *m_reviewPanel{nullptr};

    QLabel *m_questionLabel{nullptr};
    QLabel *m_resultLine{nullptr};
    AnswerBox *m_answerBox{nullptr};
    QFrame *m_startPanel{nullptr};
    QLabel *m_titlePicture{nullptr};
    QLabel *m_modePrompt{nullptr};
    std::array<QPushButton *, 2> m_modeButtons{};
    QLabel *m_questionLengthCaption{nullptr};
    QComboBox *m_questionLengthList{nullptr};
    QPushButton *m_settingsButton{nullptr};
    QGroupBox *m_settingsPanel{nullptr};
    QPushButton *m_settingsCloseButton{nullptr};
    QPushButton *m_resetButton{nullptr};
    QComboBox *m_judgedLengthList{nullptr};
    QLabel *m_judgedLengthCaption{nullptr};
    QPushButton *m_rankingButton{nullptr};
    QCheckBox *m_logCheck{nullptr};
    QPlainTextEdit *m_rankingText{nullptr};
    QPushButton *m_rankingCloseButton{nullptr};
    QListWidget *m_rankingSorter{nullptr};
    QTimer *m_tickTimer{nullptr};
};
