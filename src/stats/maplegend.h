// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

/// What the card map's colours mean: the scale from strong to weak, the hatched colour of a poem
/// not yet answered right, the grey of one never played and the empty cell of one outside the set.
class MapLegend : public QWidget
{
    Q_OBJECT

public:
    explicit MapLegend(QWidget *parent = nullptr);

    /// The scale's ends are named for what it shows: weights or answer times.
    void setByWeight(bool byWeight);

private:
    QLabel *m_strong{nullptr};
    QLabel *m_weak{nullptr};
};
