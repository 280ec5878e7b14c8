// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <QList>

/// Lays its items out in columns of one width, as many to a row as the width holds, and wraps
/// the rest onto the rows below: a list of check boxes that never needs more width than its
/// widest item, whatever the font.
class FlowLayout : public QLayout
{
public:
    /// A layout that asks for room for `preferredColumns` columns.
    explicit FlowLayout(int preferredColumns, QWidget *parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout &) = delete;
    FlowLayout &operator=(const FlowLayout &) = delete;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The width and height every cell gets: the widest and the tallest item's.
    QSize cellSize() const;
    int gap() const;
    int columnsFor(int width) const;
    // The height the items take at `width`, margins included.
    int heightAt(int width) const;

    int m_preferredColumns{1};
    QList<QLayoutItem *> m_items;
};
