// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/interpretedpatterns.h"
#include "window/programstart.h"
#include "window/system/mirokasaapplication.h"
#include "window/system/programfiles.h"

int main(int argc, char *argv[])
{
    interpretRegularExpressions();
    MirokasaApplication app(argc, argv);
    ProgramStart start(programDirectory(), QCoreApplication::applicationDirPath());
    start.begin();
    return app.exec();
}
