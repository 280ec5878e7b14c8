// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;

/// 設定 > 文字判定・ログ・スコア… during a drill: the judged length alone, which the drill takes
/// from its next question on (the log and the scores wait for the start panel). Shown without
/// waiting, and gone once closed; `chosen` tells the length picked once OK is pressed.
class JudgedLengthDialog : public QDialog
{
    Q_OBJECT

public:
    JudgedLengthDialog(int judgedLengthIndex, QWidget *parent);

signals:
    void chosen(int judgedLengthIndex);

private:
    QComboBox *m_list{nullptr};
};
