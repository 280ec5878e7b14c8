// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/kimarijidrill.h"
#include "drill/match/kimarijirunresults.h"
#include "drill/poems/poemfile.h"

#include <QFrame>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTimer;
class RandomSource;
class ResultsPanel;

/// The screen of 練習 > 決まり字変化. Its start part takes the seed of the match (a new one, or
/// one typed in to replay a match), 場の札だけ and the level; its run part shows each card as it
/// is read and asks about the kimariji that changed; the judgement shows what was missed and
/// mistaken, old and new side by side; at the end, or at やめる, the results of what was
/// answered. The panel keeps the state of the run; it never waits: each answer's time is counted
/// in ticks, from its own 10 ms timer or from the window's.
class KimarijiChangePanel : public QFrame
{
    Q_OBJECT

public:
    /// Where the ticks of an answer's time come from.
    enum class TickSource
    {
        OwnTimer, ///< a 10 ms timer of the panel's, running while a question is open
        Caller,   ///< whoever holds the panel calls `tick` every 10 ms
    };

    /// A panel over the hundred `poems`, showing its start part; `random` draws new seeds.
    KimarijiChangePanel(QList<PoemRecord> poems, RandomSource &random,
                        TickSource ticks = TickSource::OwnTimer, QWidget *parent = nullptr);
    ~KimarijiChangePanel() override;

    /// Shows the start part with a new seed, or with `seed` (to replay a match).
    void showStart(std::optional<quint64> seed = std::nullopt);

    /// The run under way or last ended; null before the first start.
    const KimarijiDrill *drill() const { return m_drill.get(); }

public slots:
    /// One tick of 10 ms: counted only while a question is open.
    void tick();

signals:
    /// A run started with this seed and these options.
    void runStarted(quint64 seed, KimarijiDrill::Options options);
    /// The run ended, every card read or stopped by やめる: the results of what was answered.
    void finished(const KimarijiRunResults &results);
    /// The learner leaves the screen: 閉じる or Esc on the start part, 終わる on the results.
    void closeRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Stage
    {
        Start,
        Asking,
        Judged,
        Over,
    };

    QWidget *buildStartPage();
    QWidget *buildRunPage();
    void buildField();
    QPushButton *cardButton(int poem);
    void showCardKimariji(const QStringList &kimariji);

    void startRun();
    void nextRead();
    void judge();
    void stop();
    void finish();
    QString readText(const KimarijiRead &read) const;
    QString judgementText(const ReadJudgement &judgement) const;

    QList<PoemRecord> m_poems;
    RandomSource &m_random;
    Stage m_stage{Stage::Start};
    std::unique_ptr<KimarijiDrill> m_drill;
    std::optional<KimarijiRead> m_read;
    quint64 m_seed{0};
    qint64 m_ticks{0};
    QTimer *m_tickTimer{nullptr}; // null when the caller ticks

    QStackedWidget *m_pages{nullptr};
    QWidget *m_startPage{nullptr};
    QWidget *m_runPage{nullptr};
    ResultsPanel *m_resultsPanel{nullptr};

    QLineEdit *m_seedBox{nullptr};
    QPushButton *m_newSeedButton{nullptr};
    QLabel *m_seedMessage{nullptr};
    QCheckBox *m_fieldModeBox{nullptr};
    QButtonGroup *m_levelGroup{nullptr};
    QPushButton *m_startButton{nullptr};
    QPushButton *m_closeButton{nullptr};

    QLabel *m_progressLabel{nullptr};
    QLabel *m_readLabel{nullptr};
    QLabel *m_promptLabel{nullptr};
    QLabel *m_answerCaption{nullptr};
    QLineEdit *m_typedBox{nullptr};
    QSpinBox *m_countBox{nullptr};
    QScrollArea *m_fieldArea{nullptr};
    QList<QPushButton *> m_cardButtons; // in the field's order; each has its card as "poem"
    QLabel *m_judgementLabel{nullptr};
    QPushButton *m_judgeButton{nullptr};
    QPushButton *m_nextButton{nullptr};
    QPushButton *m_stopButton{nullptr};
};
