// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/progresschart.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// A day's point sits at its noon, so that the day's label stands under it.
qreal dayPosition(const QDate &day)
{
    // Milliseconds since the epoch are the unit a QDateTimeAxis places points by. Noon is local
    // time, as are the midnights that bound the axis in setDays.
    return qreal(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch());
}

const QString resetName = QStringLiteral("初期化");
const QColor resetColour(0x55, 0x55, 0x55);

} // namespace

ProgressChart::ProgressChart(QWidget *parent) : QChartView(parent)
{
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_median = new QLineSeries(chart);
    m_median->setObjectName(QStringLiteral("medianSeries"));
    m_median->setName(QStringLiteral("答えの時間の中央値（秒）"));
    // A line through a single point draws nothing, so without visible points a history of one day
    // would look empty.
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
    m_resetMarks = new QScatterSeries(chart);
    m_resetMarks->setObjectName(QStringLiteral("resetMarks"));
    m_resetMarks->setName(resetName);
    m_resetMarks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    m_resetMarks->setMarkerSize(10);
    m_resetMarks->setColor(resetColour);
    m_resetMarks->setBorderColor(resetColour);
    // The format holds no placeholder for a coordinate, so every mark carries the same word.
    m_resetMarks->setPointLabelsFormat(resetName);
    m_resetMarks->setPointLabelsVisible(true);
    // The marks sit at 100, the very top of the plot area, where clipping would cut their labels
    // off.
    m_resetMarks->setPointLabelsClipping(false);
    chart->addSeries(m_resetMarks);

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
    // A series can be attached to an axis only when both already belong to the chart, so this
    // follows the addSeries and addAxis calls.
    m_median->attachAxis(days);
    m_median->attachAxis(seconds);
    m_share->attachAxis(days);
    m_share->attachAxis(percent);
    m_reaction->attachAxis(days);
    m_reaction->attachAxis(seconds);
    // On the percent axis, whose range never changes, a reset's line runs from 0 to the top.
    m_resetMarks->attachAxis(days);
    m_resetMarks->attachAxis(percent);
    // The view made a chart of its own, which it lets go of but does not delete.
    QChart *own = this->chart();
    setChart(chart);
    delete own;
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(480, 300);
    setAccessibleName(QStringLiteral("上達の推移のグラフ"));
}

// Each list of points is rebuilt and replaces the old one whole, so the call can be repeated with
// any days and resets, empty lists included.
void ProgressChart::setDays(const QList<DayFigures> &days, const QList<QDateTime> &resets)
{
    QList<QPointF> median;
    QList<QPointF> share;
    QList<QPointF> reaction;
    double slowest = 0;
    for (const DayFigures &day : days) {
        if (day.medianTicks) {
            median.append(QPointF(dayPosition(day.day), *day.medianTicks / 100));
            // The slowest value is taken over the median and the reaction together, since both are
            // drawn against the left axis.
            slowest = std::max(slowest, *day.medianTicks / 100);
        }
        if (day.medianReactionTicks) {
            reaction.append(QPointF(dayPosition(day.day), *day.medianReactionTicks / 100));
            slowest = std::max(slowest, *day.medianReactionTicks / 100);
        }
        // The share is a fraction and the axis runs to 100, so 0.75 is drawn at 75. Each day gets
        // this point, even one that has no time to show.
        share.append(QPointF(dayPosition(day.day), day.shareCorrect() * 100));
    }
    m_median->replace(median);
    m_share->replace(share);
    m_reaction->replace(reaction);
    showResets(resets);
    // A learner who never drilled at the reading pace is not shown an empty line's name.
    const auto markers = chart()->legend()->markers(m_reaction);
    // Notes whether any marker's visibility really differs from what is wanted, so that the legend
    // is laid out again only then.
    bool changed = false;
    for (QLegendMarker *marker : markers) {
        changed = changed || marker->isVisible() != !reaction.isEmpty();
        marker->setVisible(!reaction.isEmpty());
    }
    // The marks' entry stands for the lines as well, whose own entries showResets hides.
    const bool marked = !resets.isEmpty();
    for (QLegendMarker *marker : chart()->legend()->markers(m_resetMarks)) {
        changed = changed || marker->isVisible() != marked;
        marker->setVisible(marked);
    }
    // The legend does not lay itself out again when a marker shows or hides: the names would
    // overlap.
    if (changed && chart()->legend()->layout())
        chart()->legend()->layout()->invalidate();

    const auto axes = chart()->axes();
    for (QAbstractAxis *axis : axes) {
        if (auto *dates = qobject_cast<QDateTimeAxis *>(axis)) {
            // Both dates stay invalid when there are no days, and the first reset then sets them.
            // After that each reset is compared with both ends, so the resets may come in any
            // order.
            QDate first = days.isEmpty() ? QDate() : days.first().day;
            QDate last = days.isEmpty() ? QDate() : days.last().day;
            for (const QDateTime &reset : resets) {
                if (!first.isValid() || reset.date() < first)
                    first = reset.date();
                if (!last.isValid() || reset.date() > last)
                    last = reset.date();
            }
            // With neither days nor resets the axis shows today.
            if (!first.isValid())
                first = last = QDate::currentDate();
            // The range ends at the midnight after the last day, so that day's noon point and any
            // reset during it fall inside.
            dates->setRange(QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)));
            // One tick for each midnight, both ends included: 3/5 to 3/10 is five days apart and
            // gives 7 ticks, up to the midnight of 3/11. A single day gives 2, and more than seven
            // days stay at 8, spread evenly, so that the labels do not crowd.
            dates->setTickCount(int(std::clamp<qint64>(first.daysTo(last) + 2, 2, 8)));
        } else if (auto *values = qobject_cast<QValueAxis *>(axis);
                   values && axis->alignment() == Qt::AlignLeft) {
            // A tenth of headroom keeps the slowest point off the top edge: 2 seconds gives a
            // range to 2.2. Without any time the range is 0 to 1, as it must not be empty.
            values->setRange(0, slowest > 0 ? slowest * 1.1 : 1);
        }
    }
}

// Keeps one line for each reset, reusing those already in the chart: going from three resets to
// one deletes the last two lines and moves the first to its new place.
void ProgressChart::showResets(const QList<QDateTime> &resets)
{
    QList<QPointF> marks;
    for (const QDateTime &reset : resets)
        marks.append(QPointF(qreal(reset.toMSecsSinceEpoch()), 100));
    m_resetMarks->replace(marks);

    // One line each: a line series joins all its points, so two resets cannot share one.
    while (m_resetLines.size() > resets.size()) {
        QLineSeries *line = m_resetLines.takeLast();
        // removeSeries hands the line back to the caller, which then has to delete it.
        chart()->removeSeries(line);
        delete line;
    }
    // The lines take the axes of the marks, so that a line and its mark share the same time and
    // the same height.
    const QList<QAbstractAxis *> axes = m_resetMarks->attachedAxes();
    while (m_resetLines.size() < resets.size()) {
        auto *line = new QLineSeries(chart());
        line->setObjectName(QStringLiteral("resetLine"));
        line->setName(resetName);
        QPen pen(resetColour);
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        // The line must be in the chart before its axes are attached, and its legend marker exists
        // only from here on.
        chart()->addSeries(line);
        for (QAbstractAxis *axis : axes)
            line->attachAxis(axis);
        // The mark at its top names it in the legend once for all.
        for (QLegendMarker *marker : chart()->legend()->markers(line))
            marker->setVisible(false);
        m_resetLines.append(line);
    }
    // The two lists are now equally long, so line i belongs to reset i. Reused and new lines alike
    // get their two points here, at the moment of the reset, at 0 and at 100 percent.
    for (qsizetype i = 0; i < resets.size(); ++i) {
        const qreal at = qreal(resets[i].toMSecsSinceEpoch());
        m_resetLines[i]->replace({QPointF(at, 0), QPointF(at, 100)});
    }
}
