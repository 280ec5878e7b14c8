// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

/// The hundred poems as a 10 × 10 grid in number order: each cell its label on its colour, its
/// tooltip on hover, and a click that names its poem. From the keyboard the arrow keys (and Home,
/// End) walk a current cell, whose figures show as its tooltip, and Enter or Space names it.
class CardMap : public QWidget
{
    Q_OBJECT

public:
    explicit CardMap(QWidget *parent = nullptr);

    /// The cells' labels, tooltips and colours, each in poem order.
    void setCells(const QStringList &labels, const QStringList &tips, const QList<QColor> &colours);
    /// Only the colours, the labels and tooltips staying. A cell whose flag in `hatched` is set is
    /// hatched over its colour; a cell of no valid colour is outside what is shown and left empty.
    void setColours(const QList<QColor> &colours, const QList<bool> &hatched = {});
    /// Only the tooltips.
    void setTips(const QStringList &tips);

    /// Where poem `poem` (0..99) is drawn.
    QRect cellRect(int poem) const;
    /// The poem drawn at `point`, or -1.
    int poemAt(const QPoint &point) const;
    const QList<QColor> &colours() const { return m_colours; }
    const QList<bool> &hatched() const { return m_hatched; }

    /// The cell the keyboard is on.
    int currentPoem() const { return m_current; }
    void setCurrentPoem(int poem);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void poemClicked(int poem);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void describeCurrent();

    QStringList m_labels;
    QStringList m_tips;
    QList<QColor> m_colours;
    QList<bool> m_hatched;
    int m_current{0};
};
