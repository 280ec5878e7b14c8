// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

/// The hundred poems as a 10 × 10 grid in number order: each cell its label on its colour, its
/// tooltip on hover, and a click that names its poem.
class CardMap : public QWidget
{
    Q_OBJECT

public:
    explicit CardMap(QWidget *parent = nullptr);

    /// The cells' labels, tooltips and colours, each in poem order.
    void setCells(const QStringList &labels, const QStringList &tips, const QList<QColor> &colours);
    /// Only the colours, the labels and tooltips staying.
    void setColours(const QList<QColor> &colours);

    /// Where poem `poem` (0..99) is drawn.
    QRect cellRect(int poem) const;
    /// The poem drawn at `point`, or -1.
    int poemAt(const QPoint &point) const;
    const QList<QColor> &colours() const { return m_colours; }

    QSize sizeHint() const override;

signals:
    void poemClicked(int poem);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QStringList m_labels;
    QStringList m_tips;
    QList<QColor> m_colours;
};
