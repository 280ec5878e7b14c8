// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a test of the whole window is given: the program's folder and a working folder, the fakes
// the window speaks through, and the window once made. A fixture takes them as its own members.

#include "drillfakes.h"
#include "windowtesting.h"

#include "window/form1.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct WindowBench
{
    QTemporaryDir programDir;
    QTemporaryDir workingDir;
    Journal journal;
    FakeSound sound{journal};
    ScriptedRandom random;
    FakeNotifier notifier;
    std::unique_ptr<Form1> form;

    /// Whether both folders were made and the committed poem file is in the working one.
    bool foldersReady() const
    {
        return programDir.isValid() && workingDir.isValid() &&
               QFile::copy(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat"),
                           workingDir.filePath(QStringLiteral("100all.dat")));
    }

    /// Makes and shows the window, and whether it became the active one.
    bool showWindow()
    {
        form = std::make_unique<Form1>(environment());
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    /// The window's surroundings: these folders and fakes.
    FormEnvironment environment()
    {
        return testEnvironment(sound, notifier, random, programDir.path(), workingDir.path());
    }
};
