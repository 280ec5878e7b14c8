// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every in-process window test needs: one application for the whole test program, as the
// executable has one, the window's surroundings made of fakes and temporary folders, and
// whole-file reads and writes.

#include "filebytes.h"
#include "window/formenvironment.h"
#include "window/system/mirokasaapplication.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        app = std::make_unique<MirokasaApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

    static inline std::unique_ptr<MirokasaApplication> app;

private:
    int argc{1};
    char name[16] = "window_test";
    char *argv[2] = {name, nullptr};
};

[[maybe_unused]] inline ::testing::Environment *const applicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

/// A window's surroundings for a test: the given fakes, the two folders, and the modules from
/// the build folder; termination signals are left alone unless `watchSignals`.
inline FormEnvironment testEnvironment(Sound &sound, Notifier &notifier, RandomSource &random,
                                       const QString &programDirectory,
                                       const QString &workingDirectory, bool watchSignals = false)
{
    FormEnvironment env;
    env.sound = &sound;
    env.notifier = &notifier;
    env.random = &random;
    env.programDirectory = programDirectory;
    env.workingDirectory = workingDirectory;
    env.moduleDirectory = QStringLiteral(MIROKASA_BINARY_DIR);
    env.closeOnTerminationSignals = watchSignals;
    return env;
}

/// The mode button of `window` whose index is `index` (0 上の句モード, 1 下の句モード).
inline QPushButton *modeButtonOf(const QWidget &window, int index)
{
    for (QPushButton *b : window.findChildren<QPushButton *>(QStringLiteral("Command2"))) {
        if (b->property("index").toInt() == index)
            return b;
    }
    return nullptr;
}

/// Waits until the start panel of `window` has its settings panel, which the window makes in an
/// idle turn after its first frame.
inline bool waitForSettingsPanel(const QWidget &window, int milliseconds = 5000)
{
    return QTest::qWaitFor(
        [&] { return window.findChild<QWidget *>(QStringLiteral("Frame2")) != nullptr; },
        milliseconds);
}

/// Waits until `window`'s accessible description names `state` (出題中, 判定表示中, …).
inline bool waitForState(const QWidget &window, const QString &state, int milliseconds = 5000)
{
    return QTest::qWaitFor([&] { return window.accessibleDescription() == state; }, milliseconds);
}
