// SPDX-License-Identifier: GPL-3.0-or-later
// A second yardstick for the start-up benchmark: the bare window with one line of Japanese text
// in a Mincho face, to show how much of the program's start-up is the font system alone.

#include <QApplication>
#include <QLabel>

#include "firstframe.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("なにはづに　さくやこのはな　ふゆごもり"));
    QFont font;
    font.setFamilies({QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP")});
    font.setPointSizeF(14.25);
    window.setFont(font);
    window.setFixedSize(577, 168);
    QuitAfterFirstFrame quit(&window);
    window.show();
    return app.exec();
}
