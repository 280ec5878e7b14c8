// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <QList>

/// The client area's layout: panels lying one over the other, each over the whole area and
/// following its size (the drill panel, the start panel, the ranking view, the review and every
/// screen shown in the window). The area is as large as the largest shown panel needs.
class ClientAreaLayout : public QLayout
{
public:
    explicit ClientAreaLayout(QWidget *parent);
    ~ClientAreaLayout() override;

    /// Whether `widget` is one of the panels.
    bool holds(const QWidget *widget) const;
    /// Lays `panel` over the others, a panel of the area from now on, and shows it.
    void showOver(QWidget *panel);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> m_items;
};
