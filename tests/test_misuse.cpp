// SPDX-License-Identifier: GPL-3.0-or-later
// The window under misuse, in process: a held Enter, a second copy on the same folder.

#include "drill/session/enterrepeat.h"
#include "window/system/moduleloader.h"
#include "window/system/singleinstance.h"

#include "windowtesting.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <utime.h>
#endif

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

// Dates `path` back an hour, as a lock left by a power cut is.
bool makeOld(const QString &path)
{
#ifdef _WIN32
    // A folder is opened for its times only with backup semantics, which utime does not ask for.
    const HANDLE handle =
        CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), FILE_WRITE_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 3600ULL * 10'000'000ULL; // in units of 100 ns
    FILETIME hourAgo{time.LowPart, time.HighPart};
    const bool set = SetFileTime(handle, nullptr, &hourAgo, &hourAgo) != 0;
    CloseHandle(handle);
    return set;
#else
    const time_t hourAgo = time(nullptr) - 3600;
    utimbuf times{hourAgo, hourAgo}; // not const: not every system's utime takes one
    return utime(QFile::encodeName(path).constData(), &times) == 0;
#endif
}

TEST(SingleInstanceTest, ALockThatNamesNoProcessIsTakenOverOrNamedWhenItCannotBeRemoved)
{
    struct Case
    {
        const char *name;
        std::function<bool(const QString &)> make;
        bool old;
        bool acquired;
        bool problem;
    };
    const auto bytes = [](QByteArray b) {
        return [b](const QString &path) { return writeBytes(path, b); };
    };
    const Case cases[] = {
        {"empty", bytes(""), true, true, false},
        {"garbage", bytes("\xff\xfe not a lock\n\x01"), true, true, false},
        {"an empty folder", [](const QString &path) { return QDir().mkdir(path); }, true, true,
         false},
        // A copy that has just made its lock may not have written it yet.
        {"empty and just made", bytes(""), false, false, false},
        {"a folder that cannot be removed",
         [](const QString &path) {
             return QDir().mkdir(path) && writeBytes(QDir(path).filePath("inside"), "x");
         },
         true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath(QString::fromUtf16(SingleInstance::lockFileName));
        ASSERT_TRUE(c.make(lock));
        if (c.old) {
            ASSERT_TRUE(makeOld(lock));
        }
        SingleInstance instance(folder.path(), moduleFolder);
        EXPECT_EQ(instance.acquire(), c.acquired);
        EXPECT_EQ(!instance.lockProblem().isEmpty(), c.problem);
        if (c.problem) {
            EXPECT_TRUE(instance.lockProblem().contains(QDir::toNativeSeparators(lock)));
        }
        if (c.acquired) {
            // Taken over in the lock's own format, which a second start then respects.
            SingleInstance second(folder.path(), moduleFolder);
            EXPECT_FALSE(second.acquire());
            EXPECT_TRUE(second.lockProblem().isEmpty());
        }
    }
}

TEST(SingleInstanceTest, ALockThatNamesNoProcessIsKeptWhileACopyAnswersAtTheChannel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleInstance running(folder.path(), moduleFolder);
    ASSERT_TRUE(running.acquire());
    ASSERT_TRUE(running.listen());
    // The running copy's lock damaged under it.
    const QString lock = folder.filePath(QString::fromUtf16(SingleInstance::lockFileName));
    ASSERT_TRUE(writeBytes(lock, ""));
    ASSERT_TRUE(makeOld(lock));
    SingleInstance second(folder.path(), moduleFolder);
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(QFileInfo::exists(lock));
}

TEST(SingleInstanceTest, AChannelModuleMissingOrOfTheWrongKindIsNamed)
{
    struct Case
    {
        const char *name;
        QString source; // the build's module put under the channel module's name
        QString reasonPart;
    };
    const Case cases[] = {
        {"missing", {}, u"ファイルがありません"_qs},
        {"the history module under its name", u"mirokasa_history_module"_qs, u"別の部品"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QTemporaryDir modules;
        ASSERT_TRUE(folder.isValid() && modules.isValid());
        const QString path = QDir::fromNativeSeparators(
            modulePath(modules.path(), u"mirokasa_activation_module"_qs));
        if (!c.source.isEmpty()) {
            ASSERT_TRUE(QFile::copy(modulePath(moduleFolder, c.source), path));
        }
        SingleInstance instance(folder.path(), modules.path());
        ASSERT_TRUE(instance.acquire());
        EXPECT_FALSE(instance.listen());
        EXPECT_TRUE(instance.channelProblem().contains(QDir::toNativeSeparators(path)))
            << instance.channelProblem().toStdString();
        EXPECT_TRUE(instance.channelProblem().contains(c.reasonPart));
    }
}

} // namespace
