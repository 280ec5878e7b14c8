// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

/// The answer box: a line edit that reports the Enter key and leaves every other key to itself.
/// Text an input method commits arrives as an input-method event, never as a key press, so the
/// Enter that ends a composition does not count as an Enter here.
class AnswerBox : public QLineEdit
{
    Q_OBJECT

public:
    /// An empty answer box in `parent`.
    explicit AnswerBox(QWidget *parent = nullptr);

signals:
    /// The main Enter key or the keypad Enter went down.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
