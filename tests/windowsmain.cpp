// SPDX-License-Identifier: GPL-3.0-or-later

// The test programs' entry point on Windows. Under Wine a program that has made windows now and
// then never finishes its own exit once its results are out; so once every case has run and its
// results are written, the program ends at once with their status: nothing is left to do then.

#include <gtest/gtest.h>

#include <cstdio>

#include <windows.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status;
}
