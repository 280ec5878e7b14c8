// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/formcontrols.h"

#include "window/controls/formbutton.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>

namespace {

QFont font(const QStringList &families, qreal pointSize, bool bold, QFont::StyleHint hint)
{
    QFont f;
    f.setFamilies(families);
    f.setStyleHint(hint);
    f.setPointSizeF(pointSize * fontScale());
    f.setBold(bold);
    return f;
}

} // namespace

qreal fontScale()
{
    // The size the window was designed for, the usual one of a Japanese system's dialogs.
    constexpr qreal designPoints = 9;
    const qreal points = QApplication::font().pointSizeF();
    return points > designPoints ? points / designPoints : 1.0;
}

QRect twips(int left, int top, int width, int height)
{
    return QRect(left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
                 height / twipsPerPixel);
}

QFont msMincho(qreal pointSize, bool bold)
{
    return font({QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"),
                 QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")},
                pointSize, bold, QFont::Serif);
}

QFont msPMincho(qreal pointSize)
{
    return font({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"),
                 QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")},
                pointSize, false, QFont::Serif);
}

QFont controlFont()
{
    return font({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                 QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")},
                9, false, QFont::SansSerif);
}

QLabel *label(QWidget *parent, const QString &name, const QRect &geometry, const QString &text)
{
    auto *l = place(new QLabel(text, parent), name, geometry);
    // A poem or a message is never markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QRect &geometry,
                    const QString &text)
{
    return place(new FormButton(text, parent), name, geometry);
}
