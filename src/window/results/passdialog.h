// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/mode.h"
#include "drill/session/passplan.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

/// 練習 > 札流し: the mode, how many cards of the 出題範囲 and 間違えた札をもう一度, for a pass
/// over the set chosen. It only gathers the choice; whoever opened it starts the pass.
class PassDialog : public QDialog
{
    Q_OBJECT

public:
    /// Set up as `settings` and `mode` say; `setName` and `setSize` name the 出題範囲.
    PassDialog(const PassSettings &settings, Mode mode, const QString &setLine, QWidget *parent);

    PassSettings settings() const;
    Mode mode() const;

private:
    QRadioButton *m_upperButton{nullptr};
    QRadioButton *m_lowerButton{nullptr};
    QComboBox *m_countList{nullptr};
    QCheckBox *m_repeatBox{nullptr};
};
