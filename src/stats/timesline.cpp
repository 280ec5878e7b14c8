// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/timesline.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Draws a list of answer times as a line with a dot for each answer, scaled so that the fastest
// lies on the bottom axis and the slowest at the top. setTimes stores the list and asks for a
// repaint; paintEvent works out everything else from that list, the font and the widget's size.
// Times are in hundredths of a second, so 1234 is labelled 12.34.
QString secondsLabel(qint64 ticks)
{
    return QString::number(double(ticks) / 100, 'f', 2);
}

} // namespace

TimesLine::TimesLine(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("最近の正解の時間のグラフ"));
}

// An empty list is allowed and leaves the axes and their titles alone. The repaint comes later
// through the event loop, so several calls in a row may cost one drawing.
void TimesLine::setTimes(const QList<qint64> &ticks)
{
    m_ticks = ticks;
    update();
}

QString TimesLine::timeAxisTitle()
{
    return QStringLiteral("秒");
}

QString TimesLine::numberAxisTitle()
{
    return QStringLiteral("回答番号");
}

// Six lines of text, but at least 96 pixels: a line height of 20 gives 120, one of 12 gives 96.
QSize TimesLine::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(320, std::max(96, metrics.height() * 6));
}

// The margins in paintEvent take three lines and 8 pixels of the height. At a line height of 20,
// the five lines here are 100 pixels and leave 32 for the graph.
QSize TimesLine::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(QStringLiteral("000.00 ")) * 3, metrics.height() * 5);
}

void TimesLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const QColor axisColour = palette().color(QPalette::WindowText);

    // The left margin holds the seconds' labels and the title above them; the bottom one the
    // answers' numbers and the title beside them.
    const int labelWidth = std::max(metrics.horizontalAdvance(QStringLiteral("00.00")),
                                    metrics.horizontalAdvance(timeAxisTitle())) +
                           6;
    const int lineHeight = metrics.height();
    const QRectF area =
        QRectF(rect()).adjusted(labelWidth + 2, lineHeight + 4, -8, -(lineHeight * 2 + 4));
    painter.setPen(axisColour);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawText(QRectF(0, 0, labelWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                     timeAxisTitle());
    painter.drawText(QRectF(area.left(), area.bottom() + lineHeight + 2, area.width(), lineHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter, numberAxisTitle());
    // Besides having nothing to draw, an empty list has no lowest or highest element to read
    // below.
    if (m_ticks.isEmpty())
        return;

    const auto [lowest, highest] = std::minmax_element(m_ticks.cbegin(), m_ticks.cend());
    const qint64 low = *lowest;
    const qint64 high = *highest;
    // At least 1, so that equal times do not divide by zero; they then all lie on the bottom axis.
    const double span = std::max<double>(1, double(high - low));
    // Five answers across 200 pixels stand 50 apart. A single answer has no gap to share out and
    // sits at the left edge.
    const double step = m_ticks.size() > 1 ? area.width() / double(m_ticks.size() - 1) : 0;

    // The fastest and slowest times on the left, the first and last answers' numbers below.
    const auto valueLabel = [&](qint64 ticks, double y) {
        painter.drawText(QRectF(0, y - lineHeight / 2.0, labelWidth - 4, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, secondsLabel(ticks));
    };
    valueLabel(low, area.bottom());
    // With equal times one label is enough, and a second at the top would name a height no point
    // reaches.
    if (high != low)
        valueLabel(high, area.top());
    const auto numberLabel = [&](qsizetype index) {
        const double x = area.left() + step * double(index);
        // The box is centred on the answer's point and 60 pixels wide; numbers count from 1.
        painter.drawText(QRectF(x - 30, area.bottom() + 2, 60, lineHeight), Qt::AlignCenter,
                         QString::number(index + 1));
    };
    numberLabel(0);
    if (m_ticks.size() > 1)
        numberLabel(m_ticks.size() - 1);

    QPainterPath path;
    painter.setPen(palette().color(QPalette::Highlight));
    painter.setBrush(palette().color(QPalette::Highlight));
    for (qsizetype i = 0; i < m_ticks.size(); ++i) {
        // Heights are measured up from the bottom because y grows downwards. With times from 150
        // to 350 and an area 100 high, 250 lies 50 above the axis.
        const QPointF point(area.left() + step * double(i),
                            area.bottom() - area.height() * double(m_ticks[i] - low) / span);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
        painter.drawEllipse(point, 2, 2);
    }
    // The dots needed a brush, but with one still set drawPath would fill the shape enclosed by
    // the line.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    painter.drawPath(path);
}
