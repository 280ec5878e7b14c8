// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/field/fieldrun.h"
#include "drill/poems/poemfile.h"

#include <QFrame>
#include <QHash>
#include <QList>

#include <memory>

class DrillClock;
class FieldView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class RandomSource;
class ReadAloud;

/// The screen of 練習 > 一人取り: its setup (the field, the seed, 送り札), the field as it is read
/// (click or Enter takes, the arrows move the cursor, Space pauses, Esc ends) and 「結果」. The run
/// itself is a `FieldRun`; the panel shows it and hands it the learner's touches.
class FieldPanel : public QFrame
{
    Q_OBJECT

public:
    /// A panel over the hundred `poems`, reading with `voice` on the time of `clock`.
    FieldPanel(QList<PoemRecord> poems, RandomSource &random, DrillClock &clock, ReadAloud &voice,
               QWidget *parent = nullptr);
    ~FieldPanel() override;

    const FieldRun &run() const { return *m_run; }
    FieldView *view() const { return m_view; }

    /// Starts a run as 始める does; false when the seed cannot be read.
    bool startRun();
    /// Ends the run under way and shows its results; nothing when none is under way.
    void stopRun();
    /// The reactions of each card's earlier takes at its full kimariji, for the results.
    void setEarlierTakes(QHash<int, QList<qint64>> earlier) { m_earlier = std::move(earlier); }

signals:
    void runStarted(quint64 seed);
    void finished(const FieldRunResults &results);
    void closeRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildSetupPage();
    QWidget *buildRunPage();
    QWidget *buildResultsPage();
    void showSetup();
    void touched(FieldRun::Touch touch);
    void refresh();
    void showResults(const FieldRunResults &results);
    QString cardName(int poem) const;

    QList<PoemRecord> m_poems;
    RandomSource &m_random;
    std::unique_ptr<FieldRun> m_run;
    CurrentKimariji m_rule;
    QHash<int, QList<qint64>> m_earlier;
    QString m_lastTouch;

    QStackedWidget *m_pages{nullptr};
    QComboBox *m_sizeBox{nullptr};
    QLineEdit *m_seedBox{nullptr};
    QLabel *m_seedMessage{nullptr};
    QCheckBox *m_sendBox{nullptr};
    QPushButton *m_startButton{nullptr};
    QLabel *m_status{nullptr};
    FieldView *m_view{nullptr};
    QTextEdit *m_results{nullptr};
    QPushButton *m_againButton{nullptr};
};
