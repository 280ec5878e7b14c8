// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sets/drillset.h"
#include "stats/historysnapshot.h"
#include "stats/statisticsfigures.h"
#include "stats/statisticsmodule.h"

#include <QFutureWatcher>
#include <QWidget>

class CardMap;
class QCheckBox;
class MapLegend;
class PoemHistoryView;
class ProgressChart;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

/// The statistics window: the card map coloured by weight or by median time, one poem's history
/// on a click, progress by day, and the figures by kimariji length and by 五色 colour, all for
/// the chosen mode and set, and, when asked, only after the last reset of the scores, each reset
/// marked on the progress chart's time axis. The history is read and the figures worked out on a
/// worker thread, each read through a connection of its own, so that a long or locked history never
/// holds the program's window; what is drawn is replaced only once the new figures are ready, so a
/// refresh does not flicker.
class StatisticsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsWindow(const StatisticsSource &source, QWidget *parent = nullptr);
    ~StatisticsWindow() override;

    /// Reads the history again and redraws everything once read; a call while a read runs has
    /// one more read follow it.
    void reload();
    /// The history has recorded one more answer: the window follows it.
    void answerRecorded() { reload(); }
    /// Shows poem `poem`'s history, as a click on its cell does, once it is read.
    void showPoem(int poem);
    /// Writes the whole history to `path` as CSV; a file already there is asked about first.
    void exportTo(const QString &path);

signals:
    /// The figures of the history as last read, under the chosen filter, are drawn.
    void figuresShown();
    /// Poem `poem`'s history is shown.
    void poemShown(int poem);
    /// An export ended; `message` is empty when it wrote the file.
    void exportFinished(const QString &message);

private:
    void buildControls();
    QWidget *buildMapPage(QWidget *parent);
    void snapshotRead();
    void figure();
    void figuresReady();
    void poemRead();
    void showPoemAnswers();
    void showFigures();
    void showMap();
    void showChart();
    void showTips();
    void showGroups();
    /// The recent sessions, one a row, the latest first.
    void showSessions();
    /// The reaction by kimariji length month by month, typed and taken side by side.
    void showReactions();
    void fillSetList();
    void chooseExportFile();
    void startExport(const QString &path);
    void exportDone();
    void showExportError(const QString &message);
    StatisticsFilter filter() const;
    QString poemTitle(int poem) const;

    StatisticsSource m_source;
    QList<PoemGrouping> m_groupings;
    QList<DrillSet> m_sets;
    HistorySnapshot m_snapshot;
    StatisticsFigures m_figures;
    PoemRead m_poem;
    int m_shownPoem{-1};

    QFutureWatcher<HistorySnapshot> m_reading;
    QFutureWatcher<StatisticsFigures> m_figuring;
    QFutureWatcher<PoemRead> m_poemReading;
    QFutureWatcher<QString> m_exporting;
    bool m_readAgain{false};
    bool m_figureAgain{false};
    int m_poemAgain{-1};
    bool m_chartStale{false};
    QString m_exportPath;

    QLabel *m_status{nullptr};
    QComboBox *m_modeList{nullptr};
    QComboBox *m_setList{nullptr};
    QCheckBox *m_afterReset{nullptr};
    QPushButton *m_export{nullptr};
    QRadioButton *m_byWeight{nullptr};
    QRadioButton *m_byTime{nullptr};
    MapLegend *m_legend{nullptr};
    CardMap *m_map{nullptr};
    PoemHistoryView *m_poemHistory{nullptr};
    ProgressChart *m_chart{nullptr};
    QTableWidget *m_groupTable{nullptr};
    QTableWidget *m_sessionTable{nullptr};
    QTableWidget *m_reactionTable{nullptr};
    /// The kimariji lengths the reaction table has columns for (1 to 6 kana).
    static constexpr int reactionLengths = 6;
};
