// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/facts.h"
#include "base/interpretedpatterns.h"
#include "window/boxes/messageboxnotifier.h"
#include "window/form1.h"
#include "window/system/lastendnote.h"
#include "window/system/mirokasaapplication.h"
#include "window/system/programfiles.h"
#include "window/system/singleinstance.h"
#include "window/system/terminationwatcher.h"

#include <QDialog>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

void sayOnStandardError(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    interpretRegularExpressions();
    MirokasaApplication app(argc, argv);
    // Before anything that can wait: a request to end is heard from the start on, and carried
    // out as soon as the event loop runs.
    TerminationWatcher termination;
    // Until the window is up, the boxes of the start are the only windows, and closing one is not
    // the end of the program.
    app.setQuitOnLastWindowClosed(false);

    // Boxes of the start, before any window: each one modal to the program, shown and not run.
    MessageBoxNotifier startBoxes;
    std::function<void()> boxClosed;
    startBoxes.setBoxOpened([&boxClosed](QDialog *box) {
        QObject::connect(box, &QDialog::finished, box, [&boxClosed] {
            if (boxClosed)
                boxClosed();
        });
    });
    const auto endAfterBox = [&](const QString &message, int status, std::function<void()> then) {
        sayOnStandardError(message);
        boxClosed = [status, then = std::move(then)] {
            if (then)
                then();
            QCoreApplication::exit(status);
        };
        startBoxes.notify(message);
    };

    // Before the score file is read: a second copy on the folder touches no file at all.
    SingleInstance instance(programDirectory(), QCoreApplication::applicationDirPath());
    // Gone before the lock is let go.
    std::unique_ptr<Form1> form;
    std::unique_ptr<MessageBoxNotifier> notifier;
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &app, [&form] {
        if (form)
            form->endAtSystemRequest();
        // Nothing is left to wait for: a box of the start goes with the program.
        QCoreApplication::exit(0);
    });

    const auto startWindow = [&] {
        const QString lastEnd = takeLastEndNote(programDirectory());
        if (!lastEnd.isEmpty())
            sayOnStandardError(lastEnd);
        FormEnvironment environment;
        environment.closeOnTerminationSignals = false; // the watcher above has them
        form = std::make_unique<Form1>(environment);
        notifier = std::make_unique<MessageBoxNotifier>(form.get());
        // Second starts are listened for once the window is up; until then they find the lock
        // alone.
        QObject::connect(form.get(), &Form1::firstFrameShown, &instance,
                         [&instance, &notifier, lastEnd] {
                             if (!instance.listen())
                                 notifier->notifyInPassing(instance.channelProblem());
                             if (!lastEnd.isEmpty())
                                 notifier->notifyInPassing(lastEnd);
                         });
        QObject::connect(&instance, &SingleInstance::activationRequested, form.get(), [&form] {
            if (form->isMinimized())
                form->showNormal();
            form->raise();
            form->activateWindow();
        });
        app.setQuitOnLastWindowClosed(true);
        form->show();
    };
    const auto refused = [&] {
        if (!instance.lockProblem().isEmpty()) {
            endAfterBox(instance.lockProblem(), 1, {});
            return;
        }
        // Once the message is read, the running window is the one to work in.
        endAfterBox(QString::fromUtf16(SingleInstance::alreadyRunningMessage), 0,
                    [&instance] { instance.activateRunningCopy(); });
    };

    if (instance.acquire()) {
        startWindow();
    } else if (!instance.otherHost().isEmpty()) {
        // A folder carried over from another computer, or one shared with it: no process there
        // can be asked whether it still runs, so the learner says.
        const QString question =
            QStringLiteral("ミロカサはコンピューター「%1」で起動しているようです。\n"
                           "そのコンピューターでミロカサが動いていなければ、このまま起動できます"
                           "（動いていれば、後で閉じた方のスコアが残ります）。\n"
                           "起動しますか？")
                .arg(instance.otherHost());
        sayOnStandardError(question);
        startBoxes.askYesNo(question, [&](bool yes) {
            if (!yes) {
                QCoreApplication::exit(0);
                return;
            }
            if (instance.takeOverOtherHost())
                startWindow();
            else
                refused();
        });
    } else {
        refused();
    }
    return app.exec();
}
