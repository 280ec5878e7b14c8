// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/cardmap.h"

#include "base/facts.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int columns = 10;
constexpr int rows = poemCount / columns;

} // namespace

CardMap::CardMap(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CardMap::setCells(const QStringList &labels, const QStringList &tips,
                       const QList<QColor> &colours)
{
    m_labels = labels;
    m_tips = tips;
    m_colours = colours;
    update();
}

void CardMap::setColours(const QList<QColor> &colours)
{
    m_colours = colours;
    update();
}

QSize CardMap::sizeHint() const
{
    return QSize(columns * 68, rows * 46);
}

QRect CardMap::cellRect(int poem) const
{
    const int w = width() / columns;
    const int h = height() / rows;
    return QRect((poem % columns) * w, (poem / columns) * h, w, h);
}

int CardMap::poemAt(const QPoint &point) const
{
    for (int i = 0; i < poemCount; ++i)
        if (cellRect(i).contains(point))
            return i;
    return -1;
}

void CardMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < poemCount; ++i) {
        const QRect cell = cellRect(i).adjusted(0, 0, -1, -1);
        painter.fillRect(cell, m_colours.value(i, Qt::white));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        // The number above, the kimariji below on one line: a six-kana kimariji is set smaller
        // rather than wrapped, so no line of the cell is cut off.
        const QStringList lines = m_labels.value(i, QString::number(i + 1)).split(u'\n');
        const QRect inner = cell.adjusted(2, 2, -2, -2);
        const QRect top(inner.left(), inner.top(), inner.width(), inner.height() / 2);
        const QRect bottom(inner.left(), top.bottom() + 1, inner.width(),
                           inner.height() - top.height());
        painter.setFont(font());
        painter.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, lines.value(0));
        QFont kimarijiFont = font();
        const int advance = QFontMetrics(kimarijiFont).horizontalAdvance(lines.value(1));
        if (advance > inner.width() && advance > 0) {
            kimarijiFont.setPointSizeF(
                std::max(5.0, kimarijiFont.pointSizeF() * inner.width() / advance));
        }
        painter.setFont(kimarijiFont);
        painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, lines.value(1));
    }
}

void CardMap::mousePressEvent(QMouseEvent *event)
{
    const int poem = poemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && poem >= 0)
        emit poemClicked(poem);
}

bool CardMap::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int poem = poemAt(help->pos());
        if (poem >= 0 && !m_tips.value(poem).isEmpty())
            QToolTip::showText(help->globalPos(), m_tips[poem], this, cellRect(poem));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
