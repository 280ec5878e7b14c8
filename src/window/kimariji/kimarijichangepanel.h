// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/kimarijidrill.h"
#include "drill/match/kimarijirun.h"
#include "drill/match/kimarijirunresults.h"
#include "drill/poems/poemfile.h"

#include <QFrame>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class AnswerBox;
class DrillClock;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class RandomSource;
class ResultsPanel;

/// The screen of 練習 > 決まり字変化. Its start part takes the seed of the match (a new one, or
/// one typed in to replay a match), 場の札だけ and the level; its run part shows each card as it
/// is read and asks about the kimariji that changed; the judgement shows what was missed and
/// mistaken, old and new side by side; at the end, or at やめる, the results of what was
/// answered. The run itself, its stages, its time and its words, is a `KimarijiRun`; the panel
/// shows it and hands it the learner's answers. The kimariji is typed in the drill's answer box,
/// romaji input and all.
class KimarijiChangePanel : public QFrame
{
    Q_OBJECT

public:
    /// A panel over the hundred `poems`, showing its start part; `random` draws new seeds and
    /// `clock` times the answers (the window's event loop when null).
    KimarijiChangePanel(QList<PoemRecord> poems, RandomSource &random, DrillClock *clock = nullptr,
                        QWidget *parent = nullptr);
    ~KimarijiChangePanel() override;

    /// Shows the start part with a new seed, or with `seed` (to replay a match).
    void showStart(std::optional<quint64> seed = std::nullopt);

    /// The run under way or last ended; null before the first start.
    const KimarijiDrill *drill() const { return m_run->drill(); }
    const KimarijiRun &run() const { return *m_run; }

    /// Ends the run under way with what was answered, as やめる does; nothing when none is.
    void stopRun();

    /// Turns romaji input of the typed kimariji on or off.
    void setRomajiInput(bool on);

signals:
    /// A run started with this seed and these options.
    void runStarted(quint64 seed, KimarijiDrill::Options options);
    /// The run ended, every card read or stopped by やめる: the results of what was answered.
    void finished(const KimarijiRunResults &results);
    /// The learner leaves the screen: 閉じる or Esc on the start part, 終わる on the results.
    void closeRequested();
    /// The start part is shown again, after a run.
    void startShown();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    using Stage = KimarijiRun::Stage;

    QWidget *buildStartPage();
    QWidget *buildRunPage();
    void buildField();
    QPushButton *cardButton(int poem);
    void showCardKimariji(const QStringList &kimariji);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void enter();
    void startRun();
    void nextRead();
    void showRead();
    void judge();
    void stop();
    void showResults(const KimarijiRunResults &results);

    QList<PoemRecord> m_poems;
    RandomSource &m_random;
    std::unique_ptr<DrillClock> m_ownClock; // when none was given
    std::unique_ptr<KimarijiRun> m_run;

    QStackedWidget *m_pages{nullptr};
    QWidget *m_startPage{nullptr};
    QWidget *m_runPage{nullptr};
    ResultsPanel *m_resultsPanel{nullptr};

    QLineEdit *m_seedBox{nullptr};
    QPushButton *m_newSeedButton{nullptr};
    QLabel *m_seedMessage{nullptr};
    QLabel *m_ruleLabel{nullptr};
    QCheckBox *m_fieldModeBox{nullptr};
    QButtonGroup *m_levelGroup{nullptr};
    QPushButton *m_startButton{nullptr};
    QPushButton *m_closeButton{nullptr};

    QLabel *m_progressLabel{nullptr};
    QLabel *m_readLabel{nullptr};
    QLabel *m_promptLabel{nullptr};
    QLabel *m_answerCaption{nullptr};
    AnswerBox *m_typedBox{nullptr};
    QSpinBox *m_countBox{nullptr};
    QScrollArea *m_fieldArea{nullptr};
    QList<QPushButton *> m_cardButtons; // in the field's order; each has its card as "poem"
    QLabel *m_judgementLabel{nullptr};
    QPushButton *m_judgeButton{nullptr};
    QPushButton *m_nextButton{nullptr};
    QPushButton *m_stopButton{nullptr};
};
