// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/formbutton.h"

#include <QStyle>
#include <QStyleOptionButton>

// Sizes a push button from its text and the style's frame, and gives that size as the minimum too,
// so that a layout keeping to it does not cut the text. textWidth keeps the last measurement for
// the next call.
FormButton::FormButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

QSize FormButton::sizeHint() const
{
    // Polishing can change the font, so it comes before measuring.
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize textSize(textWidth(option.text), fontMetrics().height());
    // Measured as a button of no text: the style's frame and margins, not its least width.
    option.text.clear();
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, this);
}

QSize FormButton::minimumSizeHint() const
{
    return sizeHint();
}

int FormButton::textWidth(const QString &text) const
{
    const int dpi = logicalDpiX();
    // A width of -1 means nothing has been measured yet.
    if (m_measuredWidth < 0 || text != m_measuredText || font() != m_measuredFont ||
        dpi != m_measuredDpi) {
        m_measuredWidth = fontMetrics().horizontalAdvance(text);
        m_measuredText = text;
        m_measuredFont = font();
        m_measuredDpi = dpi;
    }
    return m_measuredWidth;
}
