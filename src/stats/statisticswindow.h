// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/answerfacts.h"
#include "history/historydatabase.h"
#include "history/historystatistics.h"
#include "stats/statisticsmodule.h"

#include <QWidget>

#include <memory>

class CardMap;
class PoemHistoryView;
class ProgressChart;
class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

/// The statistics window: the card map coloured by weight or by median time, one poem's history
/// on a click, progress by day for the chosen mode, and the figures by kimariji length and by
/// 五色 colour. It reads the history once when it opens, through a connection of its own.
class StatisticsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsWindow(const StatisticsSource &source, QWidget *parent = nullptr);
    ~StatisticsWindow() override;

    /// Reads the history again and redraws everything, as when the window opened.
    void reload();
    /// Shows poem `poem`'s history, as a click on its cell does.
    void showPoem(int poem);

private:
    void buildControls();
    void showMap();
    void showMode();
    QString poemTitle(int poem) const;

    StatisticsSource m_source;
    std::unique_ptr<HistoryDatabase> m_history;
    AnswerFacts m_facts;
    QList<PoemFigures> m_poemFigures;

    QLabel *m_status{nullptr};
    QComboBox *m_modeList{nullptr};
    QRadioButton *m_byWeight{nullptr};
    QRadioButton *m_byTime{nullptr};
    CardMap *m_map{nullptr};
    PoemHistoryView *m_poemHistory{nullptr};
    ProgressChart *m_chart{nullptr};
    QTableWidget *m_groupTable{nullptr};
};
