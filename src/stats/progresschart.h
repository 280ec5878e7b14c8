// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/historystatistics.h"

#include <QChartView>

class QLineSeries;
class QScatterSeries;
class QDateTime;

/// Progress by day: the median time and the median reaction of the correct answers in seconds on
/// the left axis and the share of correct answers in percent on the right, one point per day.
class ProgressChart : public QChartView
{
    Q_OBJECT

public:
    explicit ProgressChart(QWidget *parent = nullptr);

    /// Draws `days`, oldest first; a day without a correct answer has no time point, a day without
    /// a reaction no reaction point, and the reaction's legend shows only when there is one. Each
    /// reset of the scores in `resets` is a vertical line from the foot to the top, marked
    /// 「初期化」; the time axis reaches every one.
    void setDays(const QList<DayFigures> &days, const QList<QDateTime> &resets = {});

    QLineSeries *medianSeries() const { return m_median; }
    QLineSeries *shareSeries() const { return m_share; }
    QLineSeries *reactionSeries() const { return m_reaction; }
    /// The labelled mark at the top of each reset's line.
    QScatterSeries *resetMarks() const { return m_resetMarks; }
    /// One vertical line per reset, in the order given.
    const QList<QLineSeries *> &resetLines() const { return m_resetLines; }

private:
    void showResets(const QList<QDateTime> &resets);

    QLineSeries *m_median{nullptr};
    QLineSeries *m_share{nullptr};
    QLineSeries *m_reaction{nullptr};
    QScatterSeries *m_resetMarks{nullptr};
    QList<QLineSeries *> m_resetLines;
};
