// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a test of the whole window is given: the program's folder and a working folder, the fakes
// the window speaks through, and the window once made. A fixture takes them as its own members.

#include "drillfakes.h"
#include "windowtesting.h"

#include "window/form1.h"

#include <QTemporaryDir>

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

    /// The window's surroundings: these folders and fakes.
    FormEnvironment environment()
    {
        return testEnvironment(sound, notifier, random, programDir.path(), workingDir.path());
    }
};
