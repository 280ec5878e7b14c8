// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/timesline.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TimesLine::TimesLine(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TimesLine::setTimes(const QList<qint64> &ticks)
{
    m_ticks = ticks;
    update();
}

void TimesLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    if (m_ticks.isEmpty())
        return;
    const auto [low, high] = std::minmax_element(m_ticks.cbegin(), m_ticks.cend());
    const double span = std::max<double>(1, double(*high - *low));
    const double step = m_ticks.size() > 1 ? area.width() / double(m_ticks.size() - 1) : 0;
    QPainterPath path;
    for (qsizetype i = 0; i < m_ticks.size(); ++i) {
        const QPointF point(area.left() + step * double(i),
                            area.bottom() - area.height() * double(m_ticks[i] - *low) / span);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(point, 2, 2);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    painter.drawPath(path);
}
