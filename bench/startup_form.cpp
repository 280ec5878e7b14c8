// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as main does it, ended after Form1's first painted frame: one run of the
// start-up benchmark. With MIROKASA_START_TRACE set it also writes the marks of each step.

#include "base/interpretedpatterns.h"
#include "window/controls/formcontrols.h"
#include "window/form1.h"
#include "window/system/mirokasaapplication.h"
#include "window/system/programfiles.h"
#include "window/system/singleinstance.h"
#include "window/system/starttrace.h"

#include "firstframe.h"

int main(int argc, char *argv[])
{
    startTrace::mark("main");
    interpretRegularExpressions();
    MirokasaApplication app(argc, argv);
    startTrace::mark("Qt started");
    SingleInstance instance(programDirectory(), QCoreApplication::applicationDirPath());
    if (!instance.acquireWhile([] { (void)controlFont(); }))
        return 1;
    startTrace::mark("control face found, lock taken");
    Form1 form;
    QuitAfterFirstFrame quit(&form);
    startTrace::watch(&form);
    form.show();
    return app.exec();
}
