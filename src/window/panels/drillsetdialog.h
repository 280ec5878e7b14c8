// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sets/drillsetchoice.h"
#include "drill/sets/drillsets.h"

#include <QDialog>
#include <QList>

#include <utility>

class QCheckBox;
class QLayout;
class QLabel;
class QPushButton;
class QSpinBox;

/// 練習 > 出題範囲: one check box per set with the poems it holds, a number range and the size of
/// 苦手札. It shows how many poems the ticked sets hold together, and cannot be confirmed while
/// they hold none. It only returns the choice; the window applies it. The boxes of each group
/// wrap onto as many rows as the width needs, and the groups scroll up and down, never
/// sideways, so the dialog fits a small screen at a large font.
class DrillSetDialog : public QDialog
{
    Q_OBJECT

public:
    /// A dialog over the poems and the run in `context`, with `choice` ticked.
    DrillSetDialog(const DrillSetContext &context, const DrillSetChoice &choice,
                   QWidget *parent = nullptr);

    /// The sets ticked, in the order the dialog lists them.
    DrillSetChoice choice() const;
    /// How many poems 苦手札 is to hold.
    int weakCount() const;
    /// How many poems the ticked sets hold together.
    int chosenCount() const;

private:
    QCheckBox *addSetBox(QLayout *list, const DrillSet &set);
    QString boxText(const DrillSet &set) const;
    void update();

    DrillSetContext m_context;
    QList<std::pair<DrillSet, QCheckBox *>> m_boxes;
    QCheckBox *m_weakBox{nullptr};
    QCheckBox *m_rangeBox{nullptr};
    QSpinBox *m_rangeFrom{nullptr};
    QSpinBox *m_rangeTo{nullptr};
    QSpinBox *m_weakCount{nullptr};
    QLabel *m_countLabel{nullptr};
    QPushButton *m_okButton{nullptr};
};
