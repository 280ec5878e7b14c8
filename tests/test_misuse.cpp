// SPDX-License-Identifier: GPL-3.0-or-later
// The window under misuse, in process: a held Enter, a second copy on the same folder.

#include "drill/enterrepeat.h"
#include "window/singleinstance.h"

#include "windowtesting.h"

#include <QList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One Enter as the window system delivers it: its stamp, Qt's repeat flag, and the stamp of the
// release that follows it, if one does.
struct Enter
{
    quint64 stamp;
    bool autoRepeat{false};
    std::optional<quint64> releasedAt{}; // none: held
};

int freshPresses(EnterRepeat &enter, const QList<Enter> &presses)
{
    int fresh = 0;
    for (const Enter &e : presses) {
        fresh += enter.press(e.autoRepeat, e.stamp) ? 1 : 0;
        if (e.releasedAt)
            enter.release(false, *e.releasedAt);
    }
    return fresh;
}

TEST(EnterRepeatTest, AHeldEnterIsOnePressHoweverTheWindowSystemRepeatsIt)
{
    struct Case
    {
        const char *name;
        QList<Enter> presses;
        int fresh;
    };
    QList<Enter> flagged{{1000, false, {}}};
    QList<Enter> unreleased{{1000, false, {}}};
    QList<Enter> pairs{{1000, false, 1050}};
    QList<Enter> taps;
    for (int i = 1; i < 60; ++i) {
        flagged.append({quint64(1000 + 50 * i), true, {}});
        unreleased.append({quint64(1000 + 50 * i), false, {}});
        // The release and the next press carry one stamp.
        pairs.append({quint64(1050 + 50 * (i - 1)), false, quint64(1050 + 50 * i)});
        taps.append({quint64(1000 + 300 * i), false, quint64(1000 + 300 * i + 80)});
    }
    const Case cases[] = {
        {"repeats that Qt flags", flagged, 1},
        {"presses without releases", unreleased, 1},
        {"a release and a press at once", pairs, 1},
        {"separate taps", taps, 59},
        {"presses without stamps, released", {{0, false, 0}, {0, false, 0}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EnterRepeat enter;
        EXPECT_EQ(freshPresses(enter, c.presses), c.fresh);
    }
}

TEST(EnterRepeatTest, AnEnterReleasedElsewhereCountsAsUpOnReturn)
{
    EnterRepeat enter;
    // Pressed here, then another window took the keys and saw the release.
    EXPECT_TRUE(enter.press(false, 1000));
    EXPECT_FALSE(enter.press(false, 1500));
    enter.forget();
    EXPECT_TRUE(enter.press(false, 9000));
}

// The activation module as the build leaves it beside the executable.
const QString moduleFolder = QStringLiteral(MIROKASA_BINARY_DIR);

TEST(SingleInstanceTest, OneCopyPerFolderAndASecondStartRaisesTheFirst)
{
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    ASSERT_TRUE(folder.isValid() && otherFolder.isValid());
    SingleInstance first(folder.path(), moduleFolder);
    ASSERT_TRUE(first.acquire());
    ASSERT_TRUE(first.listen());
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    SingleInstance second(folder.path(), moduleFolder);
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(second.serverName(), first.serverName());
    EXPECT_TRUE(second.activateRunningCopy());
    EXPECT_TRUE(raised.wait(5000));

    // Another folder is another program.
    SingleInstance elsewhere(otherFolder.path(), moduleFolder);
    EXPECT_NE(elsewhere.serverName(), first.serverName());
    EXPECT_TRUE(elsewhere.acquire());
}

TEST(SingleInstanceTest, TheLockOfACopyThatIsGoneIsTakenOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // What a killed copy leaves: its process id, the program's name and the host.
    ASSERT_TRUE(writeBytes(folder.filePath(QString::fromUtf16(SingleInstance::lockFileName)),
                           "2147483000\nmirokasa\n\n"));
    SingleInstance instance(folder.path(), moduleFolder);
    EXPECT_TRUE(instance.acquire());
    SingleInstance second(folder.path(), moduleFolder);
    EXPECT_FALSE(second.acquire());
}

} // namespace
