// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/clientarealayout.h"

#include <QWidget>

// Stacks panels by giving the items one and the same rectangle. showOver makes a widget a panel
// through addWidget, which ends in addItem, and raises it over the others. The size queries take
// the largest width and height among the items that are not empty, so a hidden panel normally asks
// for no room.
ClientAreaLayout::ClientAreaLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

ClientAreaLayout::~ClientAreaLayout()
{
    qDeleteAll(m_items);
}

bool ClientAreaLayout::holds(const QWidget *widget) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(),
                       [widget](const QLayoutItem *item) { return item->widget() == widget; });
}

void ClientAreaLayout::showOver(QWidget *panel)
{
    QWidget *area = parentWidget();
    // setParent hides the panel, so show() must come after it.
    if (panel->parentWidget() != area)
        panel->setParent(area);
    if (!holds(panel))
        addWidget(panel);
    panel->show();
    panel->raise();
    // Laid out at once, because a widget item ignores setGeometry while its widget is hidden.
    activate();
}

void ClientAreaLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *ClientAreaLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *ClientAreaLayout::takeAt(int index)
{
    // The caller owns the item taken.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ClientAreaLayout::count() const
{
    return int(m_items.size());
}

QSize ClientAreaLayout::sizeHint() const
{
    QSize size;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    }
    // A hint of 300x200 with a minimum of 320x100 gives 320x200.
    return size.expandedTo(minimumSize());
}

QSize ClientAreaLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    return size;
}

Qt::Orientations ClientAreaLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

void ClientAreaLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    for (QLayoutItem *item : std::as_const(m_items))
        item->setGeometry(rect);
}
