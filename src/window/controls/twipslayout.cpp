// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/twipslayout.h"

#include "window/controls/formcontrols.h"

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

bool wraps(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    return label && label->wordWrap();
}

// How much wider than its design `item` needs to be for its text; a label that wraps needs no
// width of its own.
qreal neededWidthScale(QLayoutItem *item, const QRect &design)
{
    QWidget *widget = item->widget();
    if (const auto *inner = widget ? dynamic_cast<TwipsLayout *>(widget->layout()) : nullptr)
        return inner->widthScale();
    if (design.width() <= 0 || wraps(widget))
        return 1;
    // A list's room for the entry it shows, as it is drawn: measuring every entry would load
    // the faces of characters the first frame does not show.
    const auto *box = qobject_cast<QComboBox *>(widget);
    const QSize hint = box ? comboBoxHint(box) : item->sizeHint();
    return qreal(hint.width()) / design.width();
}

// How much taller than its design `item` needs to be for its text, once `widthScale` wider.
qreal neededHeightScale(QLayoutItem *item, const QRect &design, qreal widthScale)
{
    QWidget *widget = item->widget();
    if (const auto *inner = widget ? dynamic_cast<TwipsLayout *>(widget->layout()) : nullptr)
        return inner->heightScale(widthScale);
    if (design.width() <= 0 || design.height() <= 0)
        return 1;
    if (wraps(widget)) {
        const auto *label = static_cast<const QLabel *>(widget);
        return qreal(label->heightForWidth(scaled(design.width(), widthScale))) / design.height();
    }
    // A box's or a button's frame may be a little taller than the design's, as the style draws
    // it; what must fit is its line of text.
    const int height = qobject_cast<QLabel *>(widget) || !widget
                           ? item->sizeHint().height()
                           : widget->fontMetrics().height() + 2 * frameRoom;
    return qreal(height) / design.height();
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

qreal TwipsLayout::widthScale() const
{
    qreal scale = 1;
    for (const Placed &placed : m_items) {
        if (!placed.item->isEmpty())
            scale = std::max(scale, neededWidthScale(placed.item, placed.design));
    }
    // Never wider than a small screen: the labels wrap instead.
    if (m_room == Room::Centre)
        scale =
            std::min(scale, std::max(1.0, qreal(widestPanel(parentWidget())) / reach().width()));
    return scale;
}

qreal TwipsLayout::heightScale(qreal widthScale) const
{
    qreal scale = widthScale;
    for (const Placed &placed : m_items) {
        if (!placed.item->isEmpty())
            scale = std::max(scale, neededHeightScale(placed.item, placed.design, widthScale));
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
    const qreal across = widthScale();
    const QSize size = reach();
    return QSize(scaled(size.width(), across), scaled(size.height(), heightScale(across)));
}

Qt::Orientations TwipsLayout::expandingDirections() const
{
    return {};
}

void TwipsLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QSize size = reach();
    qreal across = widthScale();
    qreal down = heightScale(across);
    QPoint origin = rect.topLeft();
    if (m_room == Room::Fill) {
        // The controls are placed in the panel's own frame, a group box's title included.
        const QSize room = parentWidget() ? parentWidget()->size() : rect.size();
        across = qreal(room.width()) / size.width();
        down = qreal(room.height()) / size.height();
        origin = QPoint(0, 0);
    } else {
        const QSize needed(scaled(size.width(), across), scaled(size.height(), down));
        origin += QPoint(std::max(0, (rect.width() - needed.width()) / 2),
                         std::max(0, (rect.height() - needed.height()) / 2));
    }
    const auto placeOf = [&](const QRect &d) {
        return QRect(origin.x() + int(std::floor(d.x() * across + 0.001)),
                     origin.y() + int(std::floor(d.y() * down + 0.001)), scaled(d.width(), across),
                     scaled(d.height(), down));
    };
    const int right = origin.x() + (m_room == Room::Fill ? parentWidget()->width()
                                                         : scaled(size.width(), across));
    int leftMargin = right;
    for (const Placed &placed : std::as_const(m_items))
        leftMargin = std::min(leftMargin, placeOf(placed.design).left() - origin.x());
    for (const Placed &placed : std::as_const(m_items)) {
        QRect place = placeOf(placed.design);
        QWidget *widget = placed.item->widget();
        // Where the panel is kept narrower than a text needs, a control of one line takes the
        // room free to its right, up to the next control on its row or the panel's edge, and
        // then what it still needs from the room free to its left.
        if (widget && !placed.item->isEmpty() && !wraps(widget) && !widget->layout()) {
            const auto *box = qobject_cast<QComboBox *>(widget);
            const int wanted = box ? comboBoxHint(box).width() : placed.item->sizeHint().width();
            if (wanted > place.width()) {
                // Inside a framed panel the margin on the right is that on the left.
                int limit = right - (m_room == Room::Fill ? leftMargin : 0);
                int leftLimit = origin.x();
                for (const Placed &other : std::as_const(m_items)) {
                    const QRect at = placeOf(other.design);
                    if (other.item == placed.item || other.item->isEmpty() ||
                        at.top() >= place.bottom() || at.bottom() <= place.top())
                        continue;
                    if (at.left() >= place.right())
                        limit = std::min(limit, at.left());
                    else if (at.right() <= place.left())
                        leftLimit = std::max(leftLimit, at.right() + 1);
                }
                place.setRight(std::max(place.right(), std::min(place.left() + wanted, limit) - 1));
                if (wanted > place.width())
                    place.setLeft(
                        std::min(place.left(), std::max(leftLimit, place.right() + 1 - wanted)));
            }
        }
        // A control takes its whole place, as designed, whatever its own size policy says.
        if (widget)
            widget->setGeometry(place);
        else
            placed.item->setGeometry(place);
    }
}
