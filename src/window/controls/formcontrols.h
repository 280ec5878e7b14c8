// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// How the window's controls are placed and set: in twips, with the faces a Japanese system has.

/// The window is laid out in twips; at 96 dots per inch 15 twips make one pixel.
constexpr int twipsPerPixel = 15;

/// How much larger than the design's the learner's font is: the system font's size over the
/// 9 points the window was designed for, never below 1. Every face below is multiplied by it, so
/// the window follows a large system font as its layout follows the faces.
qreal fontScale();

/// The widest a panel of the client area may be: that of a window on the smallest screen it is made
/// for, 1280 device pixels wide, less the window's frame. In the window's pixels, which a font
/// dots-per-inch of 144 makes 1.5 device pixels each.
int widestPanel(const QWidget *widget);

/// A rectangle given in twips, in pixels.
QRect twips(int left, int top, int width, int height);

/// "ＭＳ 明朝" where it exists (`pointSize` at the design's font), else a Mincho with Japanese
/// glyph forms.
QFont msMincho(qreal pointSize, bool bold);
/// "ＭＳ Ｐ明朝", the proportional one, with the same kind of fallbacks.
QFont msPMincho(qreal pointSize);
/// The face of every control that names none: the Japanese system's usual dialog font.
QFont controlFont();

/// Names `widget` and puts it at `geometry`.
template <typename W> W *place(W *widget, const QString &name, const QRect &geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

/// A label of plain text, aligned to its top left.
QLabel *label(QWidget *parent, const QString &name, const QRect &geometry, const QString &text);
QPushButton *button(QWidget *parent, const QString &name, const QRect &geometry,
                    const QString &text);
