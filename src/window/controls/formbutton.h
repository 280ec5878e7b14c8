// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

/// A button of the window's design: as wide as its text and the style's frame need, without the
/// width the style gives every button at least, so that the small X of a panel stays small.
class FormButton : public QPushButton
{
    Q_OBJECT

public:
    FormButton(const QString &text, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
