#pragma once

#include "drill/drillview.h"
#include "window/formenvironment.h"

#include <QWidget>

#include <array>
#include <memory>

class AnswerBox;
class AnswerLogFile;
class DrillEngine;
class MessageBoxNotifier;
class PulseSound;
class Questioner;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
struct PoemFileError;

/// The program's one window: the start panel with its settings, then the question, the result
/// line and the answer box of a drill. It turns its events into calls of the drill engine, shows
/// what the engine shows, and keeps the score file and the answer log at load and close.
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

protected:
    /// Closes the log, then writes the score file; once, and the close is never refused.
    void closeEvent(QCloseEvent *event) override;
    /// Starts the sound connection once the start panel has painted its first frame.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCaption(const QString &caption) override;
    void setResultLine(const QString &text) override;
    void repaintResultLine() override;
    void showQuestion(const QString &question, int mode) override;
    void clearAnswer() override;
    void hideStartPanel() override;

    void buildControls();
    void connectControls();
    void loadScoreFile();
    void placeStartPanel();
    void startModeClicked(int index);
    QString poemFileMessage(const PoemFileError &error, const QString &path) const;
    void showRanking();
    void hideRanking();
    void resetScores();
    void judgedLengthEdited();
    void finish();

    QString m_programDirectory;
    QString m_workingDirectory;
    std::unique_ptr<PulseSound> m_ownSound;
    std::unique_ptr<MessageBoxNotifier> m_ownNotifier;
    std::unique_ptr<RandomSource> m_ownRandom;
    Sound *m_sound{nullptr};
    Notifier *m_notifier{nullptr};
    Questioner *m_questioner{nullptr};
    RandomSource *m_random{nullptr};
    std::unique_ptr<AnswerLogFile> m_log;
    std::unique_ptr<DrillEngine> m_engine;
    bool m_finished{false};

    QLabel *m_label1{nullptr};
    QLabel *m_label5{nullptr};
    AnswerBox *m_text1{nullptr};
    QFrame *m_frame1{nullptr};
    QLabel *m_image1{nullptr};
    QLabel *m_label3{nullptr};
    std::array<QPushButton *, 2> m_command2{};
    QLabel *m_label6{nullptr};
    QComboBox *m_combo1{nullptr};
    QPushButton *m_command1{nullptr};
    QGroupBox *m_frame2{nullptr};
    QPushButton *m_command4{nullptr};
    QPushButton *m_command3{nullptr};
    QComboBox *m_combo2{nullptr};
    QLabel *m_label4{nullptr};
    QPushButton *m_command5{nullptr};
    QCheckBox *m_check2{nullptr};
    QPlainTextEdit *m_text2{nullptr};
    QPushButton *m_command6{nullptr};
    QListWidget *m_list1{nullptr};
    QTimer *m_timer1{nullptr};
};
