// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/answerbox.h"

#include <QKeyEvent>

AnswerBox::AnswerBox(QWidget *parent) : QLineEdit(parent) {}

void AnswerBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Kept from QLineEdit, so returnPressed is not emitted, and from the parent, whose default
        // button would answer it.
        event->accept();
        emit enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
