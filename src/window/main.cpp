// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/facts.h"
#include "base/interpretedpatterns.h"
#include "window/boxes/messageboxnotifier.h"
#include "window/form1.h"
#include "window/system/mirokasaapplication.h"
#include "window/system/programfiles.h"
#include "window/system/singleinstance.h"
#include "window/system/starttrace.h"

#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    startTrace::mark("main");
    interpretRegularExpressions();
    MirokasaApplication app(argc, argv);
    startTrace::mark("Qt started");
    // Before the score file is read: a second copy on the folder touches no file at all.
    SingleInstance instance(programDirectory(), QCoreApplication::applicationDirPath());
    const bool acquired = instance.acquire();
    startTrace::mark("lock taken");
    if (!acquired) {
        if (!instance.lockProblem().isEmpty()) {
            const QString problem = instance.lockProblem();
            std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
            QMessageBox::warning(nullptr, QString::fromUtf16(programTitle), problem);
            return 1;
        }
        const QString message = QString::fromUtf16(SingleInstance::alreadyRunningMessage);
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        QMessageBox::information(nullptr, QString::fromUtf16(programTitle), message);
        // Once the message is read, the running window is the one to work in.
        instance.activateRunningCopy();
        return 0;
    }
    Form1 form;
    MessageBoxNotifier notifier(&form);
    // Second starts are listened for once the window is up; until then they find the lock alone.
    QObject::connect(&form, &Form1::firstFrameShown, &instance, [&instance, &notifier] {
        if (!instance.listen())
            notifier.notifyInPassing(instance.channelProblem());
    });
    QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] {
        if (form.isMinimized())
            form.showNormal();
        form.raise();
        form.activateWindow();
    });
    startTrace::watch(&form);
    form.show();
    return app.exec();
}
