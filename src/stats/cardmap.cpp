// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/cardmap.h"

#include "base/facts.h"
#include "stats/mapcolours.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Paints the poems as a grid and turns mouse and keyboard input into poemClicked. The setters
// replace lists indexed by poem and schedule a repaint where something painted changed; paintEvent
// reads them with fallbacks, so a short or empty list still paints. Painting, hit testing and
// tooltips share the geometry of cellRect. Clicks and keys both move m_current through
// setCurrentPoem, which keeps it in range and the accessible description in step.
constexpr int columns = 10;
// The poem count must divide evenly by the columns, or the last poems would fall below the last
// row.
constexpr int rows = poemCount / columns;

} // namespace

CardMap::CardMap(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("札の一覧"));
}

void CardMap::setCells(const QStringList &labels, const QStringList &tips,
                       const QList<QColor> &colours)
{
    m_labels = labels;
    m_tips = tips;
    m_colours = colours;
    // Hatching belongs to the previous colours, so new cells start without it until setColours
    // supplies flags.
    m_hatched.clear();
    describeCurrent();
    update();
}

void CardMap::setColours(const QList<QColor> &colours, const QList<bool> &hatched)
{
    m_colours = colours;
    m_hatched = hatched;
    update();
}

void CardMap::setTips(const QStringList &tips)
{
    m_tips = tips;
    describeCurrent();
}

void CardMap::setCurrentPoem(int poem)
{
    // Out-of-range numbers are pulled to the nearest end: 120 becomes 99 and -5 becomes 0.
    poem = std::clamp(poem, 0, poemCount - 1);
    if (poem == m_current)
        return;
    m_current = poem;
    describeCurrent();
    update();
    // The keyboard has no hover: the current cell's figures show as its tooltip instead.
    if (hasFocus() && !m_tips.value(poem).isEmpty()) {
        const QRect cell = cellRect(poem);
        QToolTip::showText(mapToGlobal(cell.bottomLeft()), m_tips[poem], this, cell);
    }
}

void CardMap::describeCurrent()
{
    // The number is used only when the list has no entry for the cell, so m_current 0 reads 1番; an
    // entry that is empty stays empty.
    setAccessibleDescription(m_tips.value(m_current, QStringLiteral("%1番").arg(m_current + 1)));
}

QSize CardMap::sizeHint() const
{
    // Room for the number and a kimariji of four kana in the widget's font.
    const QFontMetrics metrics(font());
    const int cellWidth = std::max(68, metrics.horizontalAdvance(QStringLiteral("あいうえ")) + 8);
    const int cellHeight = std::max(46, metrics.height() * 2 + 10);
    return QSize(columns * cellWidth, rows * cellHeight);
}

QSize CardMap::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(columns * (metrics.horizontalAdvance(QStringLiteral("100")) + 8),
                 rows * (metrics.height() * 2 + 6));
}

QRect CardMap::cellRect(int poem) const
{
    // Integer division keeps the cells equal and leaves the remainder unused: at 705 pixels wide
    // each is 70, with 5 spare at the right. Poem 37 sits in column 7 of row 3, both counted from
    // 0.
    const int w = width() / columns;
    const int h = height() / rows;
    return QRect((poem % columns) * w, (poem / columns) * h, w, h);
}

int CardMap::poemAt(const QPoint &point) const
{
    for (int i = 0; i < poemCount; ++i)
        if (cellRect(i).contains(point))
            return i;
    // Reached for the spare strip at the right or bottom too, so callers must check for -1.
    return -1;
}

void CardMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < poemCount; ++i) {
        const QRect cell = cellRect(i).adjusted(0, 0, -1, -1);
        // A missing entry paints white, whereas a stored invalid colour marks the poem as outside
        // the set.
        const QColor colour = m_colours.value(i, Qt::white);
        // A poem outside the chosen set is an empty cell with a grey label.
        const bool outside = !colour.isValid();
        if (!outside)
            painter.fillRect(cell, colour);
        if (m_hatched.value(i))
            painter.fillRect(cell, QBrush(QColor(0x40, 0x2a, 0x6e), Qt::BDiagPattern));
        painter.setPen(
            QPen(palette().color(QPalette::Mid), 1, outside ? Qt::DotLine : Qt::SolidLine));
        painter.drawRect(cell);
        painter.setPen(outside ? palette().color(QPalette::Mid) : textColourOn(colour));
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
        // With 90 pixels of text in 60 of room, 12 points become 8; the size never goes below 5.
        // The test for a positive advance keeps an empty label from dividing by zero when the cell
        // is tiny.
        if (advance > inner.width() && advance > 0) {
            kimarijiFont.setPointSizeF(
                std::max(5.0, kimarijiFont.pointSizeF() * inner.width() / advance));
        }
        painter.setFont(kimarijiFont);
        painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, lines.value(1));
    }
    // Drawn after all the cells, so that no neighbour paints over the frame.
    if (hasFocus()) {
        const QRect current = cellRect(m_current).adjusted(1, 1, -2, -2);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(current);
    }
}

void CardMap::keyPressEvent(QKeyEvent *event)
{
    const int column = m_current % columns;
    switch (event->key()) {
    case Qt::Key_Left:
        // At an edge the current poem is passed back unchanged, which setCurrentPoem ignores, so
        // the walk neither wraps nor changes row: from 30, Left stays at 30 rather than going to
        // 29.
        setCurrentPoem(column > 0 ? m_current - 1 : m_current);
        break;
    case Qt::Key_Right:
        setCurrentPoem(column < columns - 1 ? m_current + 1 : m_current);
        break;
    case Qt::Key_Up:
        setCurrentPoem(m_current >= columns ? m_current - columns : m_current);
        break;
    case Qt::Key_Down:
        setCurrentPoem(m_current + columns < poemCount ? m_current + columns : m_current);
        break;
    case Qt::Key_Home:
        setCurrentPoem(0);
        break;
    case Qt::Key_End:
        setCurrentPoem(poemCount - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit poemClicked(m_current);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CardMap::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void CardMap::mousePressEvent(QMouseEvent *event)
{
    const int poem = poemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && poem >= 0) {
        setCurrentPoem(poem);
        setFocus(Qt::MouseFocusReason);
        emit poemClicked(poem);
    }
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
    // Losing focus must erase the frame; the event still goes on to the base class.
    if (event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}
