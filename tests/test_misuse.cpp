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

#include <QSysInfo>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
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

TEST(SingleInstanceTest, TakenWhileTheStartGoesOnItDecidesAsAcquireDoes)
{
    // A folder with no lock, one a copy holds, and a killed copy's: what is done meanwhile runs
    // in each, and the folder is taken exactly when acquire would take it.
    QTemporaryDir fresh;
    QTemporaryDir held;
    QTemporaryDir stale;
    ASSERT_TRUE(fresh.isValid() && held.isValid() && stale.isValid());
    SingleInstance holder(held.path(), moduleFolder);
    ASSERT_TRUE(holder.acquire());
    ASSERT_TRUE(writeBytes(stale.filePath(QString::fromUtf16(SingleInstance::lockFileName)),
                           "2147483000\nmirokasa\n\n"));
    const struct
    {
        const char *name;
        QString folder;
        bool taken;
    } cases[] = {
        {"no lock", fresh.path(), true},
        {"held", held.path(), false},
        {"a killed copy's", stale.path(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SingleInstance instance(c.folder, moduleFolder);
        int ran = 0;
        EXPECT_EQ(instance.acquireWhile([&ran] { ++ran; }), c.taken);
        EXPECT_EQ(ran, 1);
        SingleInstance after(c.folder, moduleFolder);
        EXPECT_FALSE(after.acquire()) << "the folder is held by one copy";
    }
}

// Dates `path` an hour back (or ahead), as a lock left by a power cut is (or one of a computer
// whose clock is ahead).
bool makeOld(const QString &path, int hours = -1)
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
    time.QuadPart += hours * 3600LL * 10'000'000LL; // in units of 100 ns
    FILETIME hourAgo{time.LowPart, time.HighPart};
    const bool set = SetFileTime(handle, nullptr, &hourAgo, &hourAgo) != 0;
    CloseHandle(handle);
    return set;
#else
    const time_t hourAgo = time(nullptr) + hours * 3600;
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

TEST(SingleInstanceTest, WhatIsNoLockOrNamesNoProcessHereIsTakenOverWithoutBeingOpened)
{
    struct Case
    {
        const char *name;
        std::function<bool(const QString &)> make;
    };
    const auto bytes = [](QByteArray b, int hours) {
        return
            [b, hours](const QString &path) { return writeBytes(path, b) && makeOld(path, hours); };
    };
    const Case cases[] = {
        // A negative age is no start under way.
        {"damaged and dated an hour ahead", bytes("\x01garbage", 1)},
        {"empty and dated a day ahead", bytes("", 24)},
#ifndef _WIN32
        // Opening a pipe to read it would wait for a writer that never comes.
        {"a named pipe",
         [](const QString &path) {
             return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
        {"a dangling symbolic link",
         [](const QString &path) {
             return symlink("nowhere/mirokasa.lock", QFile::encodeName(path).constData()) == 0;
         }},
        {"a link to a named pipe",
         [](const QString &path) {
             const QByteArray pipe = QFile::encodeName(path + u".pipe"_qs);
             return mkfifo(pipe.constData(), 0600) == 0 &&
                    symlink(pipe.constData(), QFile::encodeName(path).constData()) == 0;
         }},
        {"a named pipe where the takeover lock goes",
         [](const QString &path) {
             return writeBytes(path, "") && makeOld(path) &&
                    mkfifo(QFile::encodeName(path + u".takeover"_qs).constData(), 0600) == 0;
         }},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath(QString::fromUtf16(SingleInstance::lockFileName));
        ASSERT_TRUE(c.make(lock));
        // Were the pipe opened, the start would never come back.
        std::future<bool> acquired = std::async(std::launch::async, [&folder] {
            SingleInstance instance(folder.path(), moduleFolder);
            const bool taken = instance.acquire();
            // The next start finds the lock of a running copy.
            SingleInstance second(folder.path(), moduleFolder);
            return taken && !second.acquire() && second.lockProblem().isEmpty();
        });
        ASSERT_EQ(acquired.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_TRUE(acquired.get());
        EXPECT_FALSE(QFileInfo(lock).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(lock)) << "left behind after the copy ended";
    }
}

TEST(SingleInstanceTest, ALockOfAnotherComputerIsNamedAndTakenOverOnlyWhenAskedAndUnchanged)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString lock = folder.filePath(QString::fromUtf16(SingleInstance::lockFileName));
    const QByteArray otherHost = "karuta-" + QSysInfo::machineHostName().toUtf8() + "-laptop";
    // A killed copy's lock, in a folder carried over from another computer.
    ASSERT_TRUE(writeBytes(lock, "4242\nmirokasa\n" + otherHost + "\n"));
    SingleInstance instance(folder.path(), moduleFolder);
    EXPECT_FALSE(instance.acquire());
    EXPECT_EQ(instance.otherHost(), QString::fromUtf8(otherHost));
    EXPECT_TRUE(instance.lockProblem().isEmpty());

    // Changed since the learner was asked: another start of that computer wrote it anew.
    SingleInstance changed(folder.path(), moduleFolder);
    EXPECT_FALSE(changed.acquire());
    ASSERT_TRUE(writeBytes(lock, "4343\nmirokasa\n" + otherHost + "\n"));
    EXPECT_FALSE(changed.takeOverOtherHost());
    EXPECT_TRUE(QFileInfo::exists(lock));

    EXPECT_FALSE(instance.acquire());
    EXPECT_TRUE(instance.takeOverOtherHost());
    EXPECT_TRUE(instance.otherHost().isEmpty());
    SingleInstance second(folder.path(), moduleFolder);
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.otherHost().isEmpty()) << "the lock now names this computer";
}

TEST(SingleInstanceTest, OfManyStartsAtOnceOnAStaleLockOneRuns)
{
    constexpr int rounds = 30;
    constexpr int starts = 8;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath(QString::fromUtf16(SingleInstance::lockFileName));
        // Damaged in odd rounds, a killed copy's in even ones.
        ASSERT_TRUE(
            writeBytes(lock, round % 2 ? QByteArray("\xff\xfe") : "2147483000\nmirokasa\n\n"));
        ASSERT_TRUE(makeOld(lock));
        std::atomic<int> ready{0};
        std::atomic<int> running{0};
        std::vector<std::unique_ptr<SingleInstance>> instances;
        for (int i = 0; i < starts; ++i)
            instances.push_back(std::make_unique<SingleInstance>(folder.path(), moduleFolder));
        std::vector<std::thread> threads;
        for (int i = 0; i < starts; ++i) {
            threads.emplace_back([&, i] {
                ++ready;
                while (ready < starts)
                    std::this_thread::yield();
                if (instances[i]->acquire())
                    ++running;
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        EXPECT_EQ(running.load(), 1);
        // Whichever runs holds the lock, which a start after them all respects.
        SingleInstance later(folder.path(), moduleFolder);
        EXPECT_FALSE(later.acquire());
        EXPECT_TRUE(later.lockProblem().isEmpty());
    }
}

} // namespace
