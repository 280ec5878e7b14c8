// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/twipslayout.h"

#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The least room above and below the text of a box or a button, for its frame.
constexpr int frameRoom = 2;

int scaled(int pixels, qreal scale)
{
    return int(std::ceil(pixels * scale - 0.001));
}

QSize comboBoxHint(const QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.currentText = box->currentText();
    const QFontMetrics metrics = box->fontMetrics();
    const QSize text(metrics.horizontalAdvance(box->currentText()), metrics.height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box);
}

// How much `item` needs its designed `design` to grow for its text.
qreal neededScale(QLayoutItem *item, const QRect &design)
{
    QWidget *widget = item->widget();
    if (const auto *inner = widget ? dynamic_cast<TwipsLayout *>(widget->layout()) : nullptr)
        return inner->fontScale();
    if (design.width() <= 0 || design.height() <= 0)
        return 1;
    if (const auto *label = qobject_cast<QLabel *>(widget); label && label->wordWrap()) {
        // Wider, it needs fewer lines: the height at the design's width is enough at any scale.
        return qreal(label->heightForWidth(design.width())) / design.height();
    }
    // A list's room for the entry it shows, as it is drawn: measuring every entry would load
    // the faces of characters the first frame does not show.
    const auto *box = qobject_cast<QComboBox *>(widget);
    const QSize hint = box ? comboBoxHint(box) : item->sizeHint();
    // A box's or a button's frame may be a little taller than the design's, as the style draws
    // it; what must fit is its line of text.
    const int height = qobject_cast<QLabel *>(widget) || !widget
                           ? hint.height()
                           : widget->fontMetrics().height() + 2 * frameRoom;
    return std::max(qreal(hint.width()) / design.width(), qreal(height) / design.height());
}

} // namespace

TwipsLayout::TwipsLayout(QWidget *parent, QSize designSize, Room room)
    : QLayout(parent), m_designSize(designSize), m_room(room)
{
    setContentsMargins(0, 0, 0, 0);
}

TwipsLayout::~TwipsLayout()
{
    for (const Placed &placed : std::as_const(m_items))
        delete placed.item;
}

void TwipsLayout::addWidgetAt(QWidget *widget, const QRect &design)
{
    addChildWidget(widget);
    m_items.append(Placed{new QWidgetItem(widget), design});
    invalidate();
}

qreal TwipsLayout::fontScale() const
{
    qreal scale = 1;
    for (const Placed &placed : m_items) {
        if (!placed.item->isEmpty())
            scale = std::max(scale, neededScale(placed.item, placed.design));
    }
    return scale;
}

void TwipsLayout::addItem(QLayoutItem *item)
{
    // Without a place of its own, a control keeps where it stands.
    m_items.append(Placed{item, item->geometry()});
}

QLayoutItem *TwipsLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].item : nullptr;
}

QLayoutItem *TwipsLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index).item;
}

int TwipsLayout::count() const
{
    return int(m_items.size());
}

QSize TwipsLayout::reach() const
{
    QSize size = m_designSize;
    for (const Placed &placed : m_items) {
        if (!placed.item->isEmpty())
            size = size.expandedTo(QSize(placed.design.right() + 1, placed.design.bottom() + 1));
    }
    return size;
}

QSize TwipsLayout::sizeHint() const
{
    return minimumSize();
}

QSize TwipsLayout::minimumSize() const
{
    const qreal scale = fontScale();
    const QSize size = reach();
    return QSize(scaled(size.width(), scale), scaled(size.height(), scale));
}

Qt::Orientations TwipsLayout::expandingDirections() const
{
    return {};
}

void TwipsLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QSize size = reach();
    qreal scale = fontScale();
    QPoint origin = rect.topLeft();
    if (m_room == Room::Fill) {
        // The controls are placed in the panel's own frame, a group box's title included.
        const QSize room = parentWidget() ? parentWidget()->size() : rect.size();
        scale = std::min(qreal(room.width()) / size.width(), qreal(room.height()) / size.height());
        origin = QPoint(0, 0);
    } else {
        const QSize needed(scaled(size.width(), scale), scaled(size.height(), scale));
        origin += QPoint(std::max(0, (rect.width() - needed.width()) / 2),
                         std::max(0, (rect.height() - needed.height()) / 2));
    }
    for (const Placed &placed : std::as_const(m_items)) {
        const QRect &d = placed.design;
        const QRect place(origin.x() + int(std::floor(d.x() * scale + 0.001)),
                          origin.y() + int(std::floor(d.y() * scale + 0.001)),
                          scaled(d.width(), scale), scaled(d.height(), scale));
        // A control takes its whole place, as designed, whatever its own size policy says.
        if (QWidget *widget = placed.item->widget())
            widget->setGeometry(place);
        else
            placed.item->setGeometry(place);
    }
}
