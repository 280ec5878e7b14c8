// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPushButton>
#include <QString>

/// A button of the window's design: as wide as its text and the style's frame need, without the
/// width the style gives every button at least, so that the small X of a panel stays small.
class FormButton : public QPushButton
{
    Q_OBJECT

public:
    FormButton(const QString &text, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    /// The width of `text` in the button's face. The layouts ask for a button's size many times
    /// while a panel is first laid out, and laying its text out again each time was a good part
    /// of the start; it is measured again only when the text, the face or the screen's
    /// resolution differs.
    int textWidth(const QString &text) const;

    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable int m_measuredDpi{0};
    mutable int m_measuredWidth{-1};
};
