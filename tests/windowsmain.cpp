// SPDX-License-Identifier: GPL-3.0-or-later

// The test programs' entry point on Windows: set up as the program's own main sets up the
// runtime, then every case.

#include "base/interpretedpatterns.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    interpretRegularExpressions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
