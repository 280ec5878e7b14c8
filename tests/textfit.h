// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a window's texts fit their widgets: each visible label, button, combo box and tab of a
// window measured with its own font's metrics against the room its widget has. A window test sets
// the font (the default, a 16 pt one), shows the window, and expects no text to be cut.

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSize>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QWidget>

#include <QString>
#include <QStringList>

/// `text` as drawn: an access key's & dropped, && as one &.
inline QString shownText(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

namespace textfit {

inline QString describe(const QWidget *widget, const QString &text, int needed, int room)
{
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    return QStringLiteral("%1 「%2」: needs %3, has %4").arg(name, text).arg(needed).arg(room);
}

inline void checkLabel(const QLabel *label, QStringList &cut)
{
    if (label->text().isEmpty())
        return;
    // A label shows an access key only when it has a buddy to take the focus.
    const QString drawn = label->buddy() ? shownText(label->text()) : label->text();
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    if (label->wordWrap()) {
        const QRect needed =
            metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, drawn);
        if (needed.height() > room.height())
            cut.append(describe(label, drawn, needed.height(), room.height()));
        return;
    }
    const QStringList lines = drawn.split(u'\n');
    for (const QString &line : lines) {
        const int width = metrics.horizontalAdvance(line);
        if (width > room.width())
            cut.append(describe(label, line, width, room.width()));
    }
    const int height = metrics.height() + metrics.lineSpacing() * int(lines.size() - 1);
    if (height > room.height())
        cut.append(describe(label, drawn, height, room.height()));
}

inline void checkButton(const QAbstractButton *button, QStringList &cut)
{
    if (button->text().isEmpty())
        return;
    // The style's own room for the text and the button's frame or indicator.
    const int needed = button->sizeHint().width();
    if (needed > button->width())
        cut.append(describe(button, shownText(button->text()), needed, button->width()));
}

inline void checkComboBox(const QComboBox *box, QStringList &cut)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    const int width = QFontMetrics(box->font()).horizontalAdvance(box->currentText());
    if (width > field.width())
        cut.append(describe(box, box->currentText(), width, field.width()));
}

inline void checkTabBar(const QTabBar *bar, QStringList &cut)
{
    const QFontMetrics metrics(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = shownText(bar->tabText(i));
        const int width = metrics.horizontalAdvance(text);
        if (width > bar->tabRect(i).width())
            cut.append(describe(bar, text, width, bar->tabRect(i).width()));
    }
}

} // namespace textfit

/// The room a window has on a 1280 × 800 screen, less a title bar and a task bar.
inline constexpr QSize smallScreenRoom(1280, 800 - 60);

/// Whether `size` fits that room.
inline bool fitsSmallScreen(const QSize &size)
{
    return size.width() <= smallScreenRoom.width() && size.height() <= smallScreenRoom.height();
}

/// Every text of `window`'s visible labels, buttons, combo boxes and tab bars that is wider (or,
/// for a wrapped label, taller) than its widget gives it room for, each as "name 「text」: needs
/// N, has M". Empty when all fit.
inline QStringList cutTexts(const QWidget &window)
{
    QStringList cut;
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            textfit::checkLabel(label, cut);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            textfit::checkButton(button, cut);
        else if (const auto *box = qobject_cast<const QComboBox *>(widget))
            textfit::checkComboBox(box, cut);
        else if (const auto *bar = qobject_cast<const QTabBar *>(widget))
            textfit::checkTabBar(bar, cut);
    }
    return cut;
}
