// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/historystatistics.h"

#include <QChartView>

class QLineSeries;

/// Progress by day: the median time and the median reaction of the correct answers in seconds on
/// the left axis and the share of correct answers in percent on the right, one point per day.
class ProgressChart : public QChartView
{
    Q_OBJECT

public:
    explicit ProgressChart(QWidget *parent = nullptr);

    /// Draws `days`, oldest first; a day without a correct answer has no time point, a day without
    /// a reaction no reaction point, and the reaction's legend shows only when there is one.
    void setDays(const QList<DayFigures> &days);

    QLineSeries *medianSeries() const { return m_median; }
    QLineSeries *shareSeries() const { return m_share; }
    QLineSeries *reactionSeries() const { return m_reaction; }

private:
    QLineSeries *m_median{nullptr};
    QLineSeries *m_share{nullptr};
    QLineSeries *m_reaction{nullptr};
};
