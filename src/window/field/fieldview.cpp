// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/field/fieldview.h"

#include "drill/poems/tatelayout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

// The characters drawn on a face: text beyond five columns or five lines is left out by
// paintEvent().
constexpr int faceColumns = 5;
constexpr int faceLines = 5;
constexpr int visualRows = 2 * FieldDeal::rows;

/// The visual row of a spot, 0 at the top: 敵陣's back row first, 自陣's back row last.
int visualRow(const FieldSpot &spot)
{
    return spot.side == FieldSide::Opponent ? FieldDeal::rows - 1 - spot.row
                                            : FieldDeal::rows + spot.row;
}

int mostColumns(const FieldDeal &field)
{
    int most = 1;
    for (int row = 0; row < FieldDeal::rows; ++row) {
        most = std::max(most, field.columns(FieldSide::Own, row));
        most = std::max(most, field.columns(FieldSide::Opponent, row));
    }
    return most;
}

} // namespace

FieldView::FieldView(const QList<PoemRecord> &poems, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fieldView"));
    setAccessibleName(QStringLiteral("場"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Faces are stored in the order of the poems and looked up by card number, so a card number
    // must be an index into this list.
    for (const PoemRecord &poem : poems) {
        QString lower = poem.shimonoku;
        lower.remove(u' ');
        m_faces.append(tatelayout(lower));
    }
}

void FieldView::showField(const FieldDeal &field, int missed)
{
    // When only the cards change, as when one is taken, the rectangles and the cursor stay. Other
    // spots or another seed mean a fresh layout, which must come before the cursor search below
    // because that measures the new rectangles.
    const bool newField = field.spots != m_field.spots || field.seed != m_field.seed;
    m_field = field;
    m_missed = missed;
    if (newField) {
        m_cursor = -1;
        layOut();
    }
    // The cursor never rests on an empty spot.
    if (m_cursor < 0 || m_field.card.value(m_cursor, -1) < 0) {
        const qsizetype was = m_cursor;
        m_cursor = -1;
        qsizetype best = -1;
        int bestDistance = std::numeric_limits<int>::max();
        // A cursor whose card has gone moves to the card nearest its old spot; on a new field the
        // search starts from the bottom centre of the widget. With no cards left the cursor stays
        // at -1.
        const QPoint from = was >= 0 ? m_rects.value(was).center() : QPoint(width() / 2, height());
        for (qsizetype i = 0; i < m_field.card.size(); ++i) {
            if (m_field.card[i] < 0)
                continue;
            const int d = (m_rects.value(i).center() - from).manhattanLength();
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        m_cursor = best;
    }
    update();
}

int FieldView::cursorCard() const
{
    return m_cursor < 0 ? -1 : m_field.card.value(m_cursor, -1);
}

// Scores each remaining card that lies in the asked direction and takes the lowest score; on a tie
// the earlier spot wins. Empty spots are skipped, so the cursor can jump over gaps.
bool FieldView::moveCursor(int key)
{
    if (m_cursor < 0)
        return false;
    const QRect from = m_rects.value(m_cursor);
    const int fromRow = visualRow(m_field.spots[m_cursor]);
    qsizetype best = -1;
    qint64 bestScore = std::numeric_limits<qint64>::max();
    for (qsizetype i = 0; i < m_field.card.size(); ++i) {
        if (i == m_cursor || m_field.card[i] < 0)
            continue;
        const int row = visualRow(m_field.spots[i]);
        const QRect r = m_rects.value(i);
        const int dx = r.center().x() - from.center().x();
        qint64 score = 0;
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Sideways moves stay within the row and do not wrap round at its ends.
            if (row != fromRow || (key == Qt::Key_Left ? dx >= 0 : dx <= 0))
                continue;
            score = std::abs(dx);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (key == Qt::Key_Up ? row >= fromRow : row <= fromRow)
                continue;
            // The nearest row first, then the nearest card in it.
            score = qint64(std::abs(row - fromRow)) * 1'000'000 + std::abs(dx);
            break;
        default:
            return false;
        }
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0)
        return false;
    m_cursor = best;
    update();
    return true;
}

int FieldView::cardAt(const QPoint &point) const
{
    for (qsizetype i = 0; i < m_rects.size(); ++i) {
        if (m_field.card.value(i, -1) >= 0 && m_rects[i].contains(point))
            return m_field.card[i];
    }
    return -1;
}

QSize FieldView::cardSize(int cell) const
{
    // A 取り札 is about 5.2 × 7.3: the five columns of text and a margin, taller than wide.
    const int width = faceColumns * cell + cell;
    return {width, width * 73 / 52};
}

QSize FieldView::fieldSize(int cell) const
{
    const QSize card = cardSize(cell);
    const int gap = spacing(cell);
    // Narrower fields are still measured as nine columns, so their cards do not grow larger than
    // those of a nine-column field. At a cell of 16 that is 9 * 96 + 10 * 5 = 914 pixels wide,
    // with a gap on both outer edges.
    const int columns = std::max(mostColumns(m_field), 9);
    const bool opponent =
        m_field.count(FieldSide::Opponent) > 0 || m_field.size == FieldSize::Match;
    const int rows = opponent ? visualRows : FieldDeal::rows;
    // Half a card's height is kept free between the two territories; layOut() shifts the lower one
    // by the same amount.
    const int middle = opponent ? card.height() / 2 : 0;
    return {columns * card.width() + (columns + 1) * gap,
            rows * card.height() + (rows + 1) * gap + middle};
}

QSize FieldView::sizeHint() const
{
    return fieldSize(QFontMetrics(font()).height());
}

QSize FieldView::minimumSizeHint() const
{
    // At 8 pixels a cell a card is 48 × 67, so nine columns need 9 * 48 + 10 * 2 = 452 pixels.
    return fieldSize(8);
}

// Fills m_rects with one rectangle for each spot, in the same order as the field's spots and
// cards, which cardAt(), moveCursor() and paintEvent() rely on. It must run again whenever the
// spots, the widget's size or the font change.
void FieldView::layOut()
{
    // The largest characters the font allows that fit the widget.
    m_cell = QFontMetrics(font()).height();
    // Goes down a pixel at a time from the font's height and stops at 6 even if the field still
    // does not fit.
    while (m_cell > 6) {
        const QSize need = fieldSize(m_cell);
        if (need.width() <= width() && need.height() <= height())
            break;
        --m_cell;
    }
    const QSize card = cardSize(m_cell);
    const int gap = spacing(m_cell);
    const QSize total = fieldSize(m_cell);
    const bool opponent = m_field.size == FieldSize::Match;
    // A field taller than the widget starts at the top edge instead of above it.
    const int top = std::max((height() - total.height()) / 2, 0) + gap;
    m_rects = QList<QRect>(m_field.spots.size());
    for (qsizetype i = 0; i < m_field.spots.size(); ++i) {
        const FieldSpot &spot = m_field.spots[i];
        const int row = opponent ? visualRow(spot) : spot.row;
        const int columns = m_field.columns(spot.side, spot.row);
        const int rowWidth = columns * card.width() + (columns - 1) * gap;
        // Each row is centred by its own column count. With cards 96 wide and gaps of 5, three
        // columns take 298 pixels; in a widget 914 wide they start at 308, and the second card at
        // 409.
        const int left = (width() - rowWidth) / 2;
        int y = top + row * (card.height() + gap);
        if (opponent && row >= FieldDeal::rows)
            y += card.height() / 2;
        m_rects[i] = QRect(QPoint(left + spot.column * (card.width() + gap), y), card);
    }
}

void FieldView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void FieldView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layOut();
        // The size hints are computed from the font, so the surrounding layout has to ask for them
        // again.
        updateGeometry();
        update();
    }
}

void FieldView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int card = cardAt(event->position().toPoint());
    if (card >= 0) {
        // The cursor moves to the clicked card before the signal goes out, so a receiver that
        // calls showField() has the next cursor searched from this spot.
        for (qsizetype i = 0; i < m_rects.size(); ++i) {
            if (m_field.card.value(i, -1) == card)
                m_cursor = i;
        }
        emit cardClicked(card);
    }
}

void FieldView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xe8, 0xdc, 0xc0));
    if (m_field.size == FieldSize::Match && !m_rects.isEmpty()) {
        // The middle line between the territories.
        int ownTop = height();
        int opponentBottom = 0;
        for (qsizetype i = 0; i < m_rects.size(); ++i) {
            if (m_field.spots[i].side == FieldSide::Own)
                ownTop = std::min(ownTop, m_rects[i].top());
            else
                opponentBottom = std::max(opponentBottom, m_rects[i].bottom());
        }
        const int y = (ownTop + opponentBottom) / 2;
        painter.setPen(QPen(QColor(0xa0, 0x90, 0x70), 1, Qt::DashLine));
        painter.drawLine(0, y, width(), y);
    }
    QFont face = font();
    // Characters are drawn a little smaller than their cell, 12 pixels in a cell of 16, to leave
    // space between them.
    face.setPixelSize(std::max(m_cell * 4 / 5, 6));
    painter.setFont(face);
    const int margin = m_cell / 2;
    for (qsizetype i = 0; i < m_rects.size(); ++i) {
        const int card = m_field.card.value(i, -1);
        if (card < 0)
            continue;
        const QRect r = m_rects[i];
        painter.setPen(QPen(QColor(0x30, 0x50, 0x30), 2));
        painter.setBrush(QColor(0xfb, 0xf8, 0xee));
        painter.drawRect(r.adjusted(1, 1, -1, -1));
        painter.setPen(Qt::black);
        // The layout's lines are separated by CR LF. A card number outside the list gives an empty
        // string, and so a blank card.
        const QStringList lines = m_faces.value(card).split(QStringLiteral("\r\n"));
        // The lines share the height inside the margins, so they stand further apart than the
        // columns: (134 - 2 * 8) / 5 = 23 pixels against 16.
        const int lineHeight = (r.height() - 2 * margin) / faceLines;
        for (int line = 0; line < faceLines && line < lines.size(); ++line) {
            const QString &text = lines[line];
            for (int c = 0; c < faceColumns && c < text.size(); ++c) {
                const QRect cell(r.left() + margin + c * m_cell,
                                 r.top() + margin + line * lineHeight, m_cell, lineHeight);
                painter.drawText(cell, Qt::AlignCenter, text.mid(c, 1));
            }
        }
        if (card == m_missed) {
            painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(r.topLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomLeft());
        }
        // The frame shows only while the view has the keyboard focus; m_cursor itself is kept when
        // focus leaves.
        if (i == m_cursor && hasFocus()) {
            painter.setPen(QPen(QColor(0x10, 0x40, 0xd0), 4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(-2, -2, 2, 2));
        }
    }
}
