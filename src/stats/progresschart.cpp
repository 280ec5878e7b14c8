// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/progresschart.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// A day's point sits at its noon, so that the day's label stands under it.
qreal dayPosition(const QDate &day)
{
    return qreal(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch());
}

} // namespace

ProgressChart::ProgressChart(QWidget *parent) : QChartView(parent)
{
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_median = new QLineSeries(chart);
    m_median->setObjectName(QStringLiteral("medianSeries"));
    m_median->setName(QStringLiteral("答えの時間の中央値（秒）"));
    m_median->setPointsVisible(true);
    m_share = new QLineSeries(chart);
    m_share->setObjectName(QStringLiteral("shareSeries"));
    m_share->setName(QStringLiteral("正解率（％）"));
    m_share->setPointsVisible(true);
    m_reaction = new QLineSeries(chart);
    m_reaction->setObjectName(QStringLiteral("reactionSeries"));
    m_reaction->setName(QStringLiteral("反応時間の中央値（秒）"));
    m_reaction->setPointsVisible(true);
    chart->addSeries(m_median);
    chart->addSeries(m_share);
    chart->addSeries(m_reaction);

    auto *days = new QDateTimeAxis(chart);
    days->setFormat(QStringLiteral("M/d"));
    days->setTitleText(QStringLiteral("日付"));
    auto *seconds = new QValueAxis(chart);
    seconds->setTitleText(QStringLiteral("時間（秒）"));
    seconds->setLabelFormat(QStringLiteral("%.1f"));
    auto *percent = new QValueAxis(chart);
    percent->setTitleText(QStringLiteral("正解率（％）"));
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(seconds, Qt::AlignLeft);
    chart->addAxis(percent, Qt::AlignRight);
    m_median->attachAxis(days);
    m_median->attachAxis(seconds);
    m_share->attachAxis(days);
    m_share->attachAxis(percent);
    m_reaction->attachAxis(days);
    m_reaction->attachAxis(seconds);
    // The view made a chart of its own, which it lets go of but does not delete.
    QChart *own = this->chart();
    setChart(chart);
    delete own;
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(480, 300);
    setAccessibleName(QStringLiteral("上達の推移のグラフ"));
}

void ProgressChart::setDays(const QList<DayFigures> &days)
{
    QList<QPointF> median;
    QList<QPointF> share;
    QList<QPointF> reaction;
    double slowest = 0;
    for (const DayFigures &day : days) {
        if (day.medianTicks) {
            median.append(QPointF(dayPosition(day.day), *day.medianTicks / 100));
            slowest = std::max(slowest, *day.medianTicks / 100);
        }
        if (day.medianReactionTicks) {
            reaction.append(QPointF(dayPosition(day.day), *day.medianReactionTicks / 100));
            slowest = std::max(slowest, *day.medianReactionTicks / 100);
        }
        share.append(QPointF(dayPosition(day.day), day.shareCorrect() * 100));
    }
    m_median->replace(median);
    m_share->replace(share);
    m_reaction->replace(reaction);
    // A learner who never drilled at the reading pace is not shown an empty line's name.
    const auto markers = chart()->legend()->markers(m_reaction);
    bool changed = false;
    for (QLegendMarker *marker : markers) {
        changed = changed || marker->isVisible() != !reaction.isEmpty();
        marker->setVisible(!reaction.isEmpty());
    }
    // The legend does not lay itself out again when a marker shows or hides: the names would
    // overlap.
    if (changed && chart()->legend()->layout())
        chart()->legend()->layout()->invalidate();

    const auto axes = chart()->axes();
    for (QAbstractAxis *axis : axes) {
        if (auto *dates = qobject_cast<QDateTimeAxis *>(axis)) {
            const QDate first = days.isEmpty() ? QDate::currentDate() : days.first().day;
            const QDate last = days.isEmpty() ? first : days.last().day;
            dates->setRange(QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)));
            dates->setTickCount(int(std::clamp<qint64>(first.daysTo(last) + 2, 2, 8)));
        } else if (auto *values = qobject_cast<QValueAxis *>(axis);
                   values && axis->alignment() == Qt::AlignLeft) {
            values->setRange(0, slowest > 0 ? slowest * 1.1 : 1);
        }
    }
}
