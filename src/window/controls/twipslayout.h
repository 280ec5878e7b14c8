// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

/// A panel laid out as it was designed in twips, grown with the font: every control keeps its
/// designed place and size, all of them multiplied by a factor across and one down, the least
/// that give each control the room its text needs (never below 1, so the design's look at the
/// usual font stays to the pixel). Across, a label that wraps needs no room of its own, and the
/// panel is never wider than a small screen gives (`widestPanel`); down, the factor is at least
/// the one across, and as much as the wrapped labels need at their width. A control hidden takes no
/// room; the panel's size is the design's, or more where a shown control reaches further. A panel
/// inside another one (`Fill`) takes its factor from the room it is given, so that it grows with
/// the panel around it.
class TwipsLayout : public QLayout
{
public:
    enum class Room
    {
        Centre, ///< the controls at the font's factor, centred in the room given
        Fill,   ///< the factor of the room given
    };

    /// The layout of `parent`, designed `designSize` pixels (at 15 twips each) large.
    TwipsLayout(QWidget *parent, QSize designSize, Room room);
    ~TwipsLayout() override;

    /// Lays `widget` at its designed place `design`, in pixels at the design's scale.
    void addWidgetAt(QWidget *widget, const QRect &design);

    /// The least factor across that gives every shown control the room its text needs.
    qreal widthScale() const;
    /// The least factor down, once the controls are `widthScale` wider than designed.
    qreal heightScale(qreal widthScale) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Placed
    {
        QLayoutItem *item{nullptr};
        QRect design;
    };
    /// The design's size grown to take in every shown control.
    QSize reach() const;

    QSize m_designSize;
    Room m_room;
    QList<Placed> m_items;
};
