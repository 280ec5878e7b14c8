// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/programstart.h"

#include "window/controls/formcontrols.h"

#include "window/form1.h"
#include "window/system/lastendnote.h"
#include "window/system/starttrace.h"

#include <QApplication>
#include <QDialog>

#include <cstdio>

namespace {

void sayOnStandardError(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

ProgramStart::ProgramStart(const QString &programDirectory, const QString &moduleDirectory)
    : m_programDirectory(programDirectory), m_instance(programDirectory, moduleDirectory)
{
    connect(&m_termination, &TerminationWatcher::terminationRequested, this, [this] {
        if (m_form)
            m_form->endAtSystemRequest();
        // Nothing is left to wait for: a box of the start goes with the program.
        QCoreApplication::exit(0);
    });
    m_startBoxes.setBoxOpened([this](QDialog *box) {
        connect(box, &QDialog::finished, this, [this] {
            if (m_boxClosed)
                m_boxClosed();
        });
    });
}

ProgramStart::~ProgramStart()
{
    m_notifier.reset();
    m_form.reset();
}

void ProgramStart::begin()
{
    // Until the window is up, the boxes of the start are the only windows, and closing one is
    // not the end of the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before the score file is read: a second copy on the folder touches no file at all. The
    // control face is looked up while the lock is made, the one on the processor, the other on
    // the disk.
    const bool acquired = m_instance.acquireWhile([] { (void)controlFont(); });
    startTrace::mark("control face found, lock taken");
    if (acquired) {
        showWindow();
        return;
    }
    if (m_instance.otherHost().isEmpty()) {
        refuse();
        return;
    }
    // A folder carried over from another computer, or one shared with it: no process there can
    // be asked whether it still runs, so the learner says.
    const QString question =
        QStringLiteral("ミロカサはコンピューター「%1」で起動しているようです。\n"
                       "そのコンピューターでミロカサが動いていなければ、このまま起動できます"
                       "（動いていれば、後で閉じた方のスコアが残ります）。\n"
                       "起動しますか？")
            .arg(m_instance.otherHost());
    sayOnStandardError(question);
    m_startBoxes.askYesNo(question, [this](bool yes) {
        if (!yes)
            QCoreApplication::exit(0);
        else if (m_instance.takeOverOtherHost())
            showWindow();
        else
            refuse();
    });
}

void ProgramStart::showWindow()
{
    const QString lastEnd = takeLastEndNote(m_programDirectory);
    if (!lastEnd.isEmpty())
        sayOnStandardError(lastEnd);
    FormEnvironment environment;
    environment.programDirectory = m_programDirectory;
    environment.closeOnTerminationSignals = false; // the watcher here has them
    m_form = std::make_unique<Form1>(environment);
    m_notifier = std::make_unique<MessageBoxNotifier>(m_form.get());
    // Second starts are listened for once the window is up; until then they find the lock alone.
    connect(m_form.get(), &Form1::firstFrameShown, this, [this, lastEnd] {
        if (!m_instance.listen())
            m_notifier->notifyInPassing(m_instance.channelProblem());
        if (!lastEnd.isEmpty())
            m_notifier->notifyInPassing(lastEnd);
    });
    connect(&m_instance, &SingleInstance::activationRequested, m_form.get(), [this] {
        if (m_form->isMinimized())
            m_form->showNormal();
        m_form->raise();
        m_form->activateWindow();
    });
    QApplication::setQuitOnLastWindowClosed(true);
    startTrace::watch(m_form.get());
    m_form->show();
}

void ProgramStart::refuse()
{
    if (!m_instance.lockProblem().isEmpty()) {
        endAfterBox(m_instance.lockProblem(), 1, {});
        return;
    }
    // Once the message is read, the running window is the one to work in.
    endAfterBox(QString::fromUtf16(SingleInstance::alreadyRunningMessage), 0,
                [this] { m_instance.activateRunningCopy(); });
}

void ProgramStart::endAfterBox(const QString &message, int status, std::function<void()> then)
{
    sayOnStandardError(message);
    m_boxClosed = [status, then = std::move(then)] {
        if (then)
            then();
        QCoreApplication::exit(status);
    };
    m_startBoxes.notify(message);
}
