// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every in-process window test needs: one application for the whole test program, as the
// executable has one, and whole-file reads and writes.

#include "filebytes.h"
#include "window/mirokasaapplication.h"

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
