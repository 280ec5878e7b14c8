// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/formcontrols.h"

#include "window/controls/formbutton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>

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

// The control face: its families from the first one this system has, worked out once. A family
// that is missing would otherwise be searched for again for each script of each text, a fallback
// search in the font configuration each time; the face found is the same.
struct ControlFace
{
    QStringList families;
    bool japanese{false}; ///< one of the Japanese faces was found
};

const ControlFace &controlFace()
{
    static const ControlFace face = [] {
        const QStringList japanese{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                   QStringLiteral("Noto Sans CJK JP")};
        QStringList listed = japanese;
        listed.append(QStringLiteral("sans-serif"));
        // Looked up among the families installed, as they are named: asking the font database
        // for a family it lacks also asks the font configuration what that name might stand for.
        const QStringList installed = QFontDatabase::families();
        const auto isInstalled = [&installed](const QString &family) {
            return std::ranges::any_of(installed, [&family](const QString &name) {
                return name.compare(family, Qt::CaseInsensitive) == 0 ||
                       name.startsWith(family + QStringLiteral(" ["), Qt::CaseInsensitive);
            });
        };
        for (qsizetype i = 0; i < japanese.size(); ++i) {
            if (isInstalled(japanese[i]))
                return ControlFace{listed.mid(i), true};
        }
        return ControlFace{listed, false};
    }();
    return face;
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
    const ControlFace &face = controlFace();
    QFont f = font(face.families, 9, false, QFont::SansSerif);
    // Each of the Japanese faces has every character the controls show (all of JIS X 0208), so
    // none is looked for in other fonts: that search, once for each script of each text, was a
    // tenth of the start. Without any of them the system's fonts make up the text as before.
    if (face.japanese)
        f.setStyleStrategy(QFont::NoFontMerging);
    return f;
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
