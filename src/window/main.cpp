// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/interpretedpatterns.h"
#include "window/programstart.h"
#include "window/system/mirokasaapplication.h"
#include "window/system/programfiles.h"
#include "window/system/starttrace.h"

// Runs the Qt event loop over a start object; the application is built first because
// applicationDirPath() needs it, and so it also outlives the start object on return.
int main(int argc, char *argv[])
{
    startTrace::mark("main");
    interpretRegularExpressions();
    MirokasaApplication app(argc, argv);
    startTrace::mark("Qt started");
    ProgramStart start(programDirectory(), QCoreApplication::applicationDirPath());
    start.begin();
    return app.exec();
}
