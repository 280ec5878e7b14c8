// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows one empty window
// of Form1's size and ends after its first painted frame.

#include <QApplication>
#include <QWidget>

#include "firstframe.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(577, 168);
    QuitAfterFirstFrame quit(&window);
    window.show();
    return app.exec();
}
