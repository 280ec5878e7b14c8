// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/formbutton.h"

#include <QStyle>
#include <QStyleOptionButton>

FormButton::FormButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

QSize FormButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    const QFontMetrics metrics = fontMetrics();
    const QSize textSize(metrics.horizontalAdvance(option.text), metrics.height());
    // Measured as a button of no text: the style's frame and margins, not its least width.
    option.text.clear();
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, this);
}

QSize FormButton::minimumSizeHint() const
{
    return sizeHint();
}
