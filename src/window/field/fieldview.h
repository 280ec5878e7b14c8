// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/field/fielddeal.h"
#include "drill/poems/poemfile.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

/// The field of 一人取り as the learner sees it: 敵陣 above, 自陣 below, each card a 取り札 with
/// its lower phrase in hiragana, upright (`tatelayout`), and nothing else. The cards' size follows
/// the font and shrinks to the widget's size. A cursor, moved by the arrow keys, shows where Enter
/// takes; a missed card is marked.
class FieldView : public QWidget
{
    Q_OBJECT

public:
    explicit FieldView(const QList<PoemRecord> &poems, QWidget *parent = nullptr);

    /// Shows `field` as it lies now, with `missed` marked (-1 for none).
    void showField(const FieldDeal &field, int missed);
    /// The spot under the cursor, or -1.
    qsizetype cursorSpot() const { return m_cursor; }
    /// The card under the cursor, or -1.
    int cursorCard() const;
    /// Moves the cursor to the nearest card in a direction (a Qt arrow key); false when it
    /// cannot move.
    bool moveCursor(int key);
    /// Where spot `spot` lies, in the widget.
    QRect spotRect(qsizetype spot) const { return m_rects.value(spot); }
    /// The card at `point`, or -1.
    int cardAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// A card was clicked.
    void cardClicked(int poem);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    /// The card's size and spacing at `cell` pixels a character.
    QSize cardSize(int cell) const;
    int spacing(int cell) const { return std::max(cell / 3, 2); }
    /// The size the whole field takes at `cell`.
    QSize fieldSize(int cell) const;
    void layOut();

    QStringList m_faces; // each card's face: the lower phrase, laid out in five columns
    FieldDeal m_field;
    int m_missed{-1};
    qsizetype m_cursor{-1};
    int m_cell{16};
    QList<QRect> m_rects;
};
