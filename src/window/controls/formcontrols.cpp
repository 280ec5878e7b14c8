// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/formcontrols.h"

#include "window/controls/formbutton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QStringList>
#include <QWidget>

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

// The control face's families with the first one this system has put first, worked out once: a
// family that is missing would otherwise be searched for again for each script of each text, a
// fallback search in the font configuration each time. The face found is the same.
const QStringList &controlFamilies()
{
    static const QStringList families = [] {
        QStringList listed{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                           QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")};
        for (qsizetype i = 0; i < listed.size(); ++i) {
            if (QFontDatabase::hasFamily(listed[i]))
                return listed.mid(i);
        }
        return listed;
    }();
    return families;
}

} // namespace

qreal fontScale()
{
    // The size the window was designed for, the usual one of a Japanese system's dialogs.
    constexpr qreal designPoints = 9;
    const qreal points = QApplication::font().pointSizeF();
    return points > designPoints ? points / designPoints : 1.0;
}

int widestPanel(const QWidget *widget)
{
    constexpr int smallScreenWidth = 1280;
    constexpr int frameRoom = 16;
    const qreal ratio = widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio();
    return int(smallScreenWidth / ratio) - frameRoom;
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
    return font(controlFamilies(), 9, false, QFont::SansSerif);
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
