// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as main does it, ended after Form1's first painted frame: one run of the
// start-up benchmark.

#include "base/interpretedpatterns.h"
#include "window/form1.h"
#include "window/system/mirokasaapplication.h"

#include "firstframe.h"

int main(int argc, char *argv[])
{
    interpretRegularExpressions();
    MirokasaApplication app(argc, argv);
    Form1 form;
    QuitAfterFirstFrame quit(&form);
    form.show();
    return app.exec();
}
