// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/boxes/messageboxnotifier.h"
#include "window/system/singleinstance.h"
#include "window/system/terminationwatcher.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Form1;

/// The program's start up to its window, and its end at the system's request. The termination
/// watcher comes first, before anything that can wait. Then the folder's lock: the copy that
/// gets it shows Form1 (and says what its last end could not save); a second start says that
/// one is running; a lock of another computer is asked about; a damaged lock that cannot be
/// removed is named. The start's boxes are shown, not run, and end the program when closed.
class ProgramStart : public QObject
{
    Q_OBJECT

public:
    /// Watches for the system's requests to end from now on; takes nothing yet.
    ProgramStart(const QString &programDirectory, const QString &moduleDirectory);
    /// Lets go of the window first, then of the lock.
    ~ProgramStart() override;

    /// Takes the folder or says why not, showing the window or a box, and returns at once; the
    /// event loop then runs the rest and ends with the program's status.
    void begin();

    /// The window, once shown.
    Form1 *window() const { return m_form.get(); }

private:
    void showWindow();
    void refuse();
    void endAfterBox(const QString &message, int status, std::function<void()> then);

    QString m_programDirectory;
    TerminationWatcher m_termination;
    MessageBoxNotifier m_startBoxes;
    std::function<void()> m_boxClosed;
    SingleInstance m_instance;
    std::unique_ptr<Form1> m_form;
    std::unique_ptr<MessageBoxNotifier> m_notifier;
};
