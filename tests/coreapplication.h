// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One core application for the whole test program, as a program without a window has one: the
// SQL driver is a plugin that it finds.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

class CoreApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

private:
    std::unique_ptr<QCoreApplication> app;
    int argc{1};
    char name[16] = "history_test";
    char *argv[2] = {name, nullptr};
};

[[maybe_unused]] inline ::testing::Environment *const coreApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);
