// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/flowlayout.h"

#include <QWidget>

#include <algorithm>

// Places items in a grid of equal cells, filled row by row. cellSize finds the largest hint among
// the shown items, columnsFor turns a width into a column count, and heightAt turns that into a
// height. setGeometry uses the same cellSize, gap and columnsFor, so the rows it fills match the
// height promised; change them together.
FlowLayout::FlowLayout(int preferredColumns, QWidget *parent)
    : QLayout(parent), m_preferredColumns(std::max(1, preferredColumns))
{
}

FlowLayout::~FlowLayout()
{
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

QSize FlowLayout::cellSize() const
{
    QSize cell(0, 0);
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            cell = cell.expandedTo(item->sizeHint());
    }
    return cell;
}

int FlowLayout::gap() const
{
    const int set = spacing();
    // spacing() can be negative when neither the layout nor the style gives one value.
    return set >= 0 ? set : 6;
}

int FlowLayout::columnsFor(int width) const
{
    const int cell = cellSize().width();
    if (cell <= 0)
        return 1;
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right();
    // n cells need n - 1 gaps, hence the extra gap in the room: with cells of 100, gaps of 6 and a
    // room of 320, 326 / 106 gives 3.
    return std::max(1, (room + gap()) / (cell + gap()));
}

int FlowLayout::heightAt(int width) const
{
    const int shown = int(std::count_if(m_items.cbegin(), m_items.cend(),
                                        [](const QLayoutItem *item) { return !item->isEmpty(); }));
    const QMargins margins = contentsMargins();
    if (shown == 0)
        return margins.top() + margins.bottom();
    const int columns = columnsFor(width);
    // Rounds up: 7 items in 3 columns take 9 / 3 = 3 rows.
    const int rows = (shown + columns - 1) / columns;
    return margins.top() + margins.bottom() + rows * cellSize().height() + (rows - 1) * gap();
}

int FlowLayout::heightForWidth(int width) const
{
    return heightAt(width);
}

QSize FlowLayout::minimumSize() const
{
    // One column: the widest item is the least width the list can live with.
    const QMargins margins = contentsMargins();
    const QSize cell = cellSize();
    return QSize(cell.width() + margins.left() + margins.right(),
                 cell.height() + margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // With no items this is 1, which keeps the gap term from going negative.
    const int shown = std::min(m_preferredColumns, std::max(1, count()));
    const int width =
        margins.left() + margins.right() + shown * cellSize().width() + (shown - 1) * gap();
    return QSize(width, heightAt(width));
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect room = rect.marginsRemoved(contentsMargins());
    const QSize cell = cellSize();
    // Given the full width, since columnsFor takes the margins off itself.
    const int columns = columnsFor(rect.width());
    // Counts shown items, so hidden ones leave no hole: with 3 columns, at = 4 is column 1 of row
    // 1, both counted from 0.
    int at = 0;
    for (QLayoutItem *item : std::as_const(m_items)) {
        if (item->isEmpty())
            continue;
        const int x = room.x() + (at % columns) * (cell.width() + gap());
        const int y = room.y() + (at / columns) * (cell.height() + gap());
        item->setGeometry(QRect(QPoint(x, y), cell));
        ++at;
    }
}
