// SPDX-License-Identifier: GPL-3.0-or-later
// The window under misuse, in process: Enter presses held back by a tone or a pause, a held
// Enter, a second copy on the same folder.

#include "window/answerbox.h"
#include "window/singleinstance.h"
#include "window/staleenterfilter.h"
#include "window/watchedsound.h"

#include "drillfakes.h"
#include "windowtesting.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

// One key event as it reaches the answer box: its stamp on the window system's clock and the
// program's clock when it is delivered.
struct Key
{
    quint64 stamp;
    qint64 deliveredAt;
    Qt::Key key{Qt::Key_Return};
    bool autoRepeat{false};
    std::optional<quint64> releasedAt{}; // the release's stamp; a click's comes 5 ms after
    bool held{false};                    // no release follows
};

// An answer box behind the filter, on a clock the test sets; a pause is a block that ends at
// the given time.
class EnterFilterTest : public ::testing::Test
{
protected:
    EnterFilterTest() { box.installEventFilter(&filter); }

    void deliver(const Key &k)
    {
        now = k.deliveredAt;
        const QString text = k.key == Qt::Key_A ? QStringLiteral("a") : QStringLiteral("\r");
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, text, k.autoRepeat);
        press.setTimestamp(k.stamp);
        QApplication::sendEvent(&box, &press);
        if (k.held)
            return;
        release(k.key, k.releasedAt.value_or(k.stamp == 0 ? 0 : k.stamp + 5));
    }

    void release(Qt::Key key, quint64 stamp)
    {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false);
        release.setTimestamp(stamp);
        QApplication::sendEvent(&box, &release);
    }

    void blockEndsAt(qint64 time)
    {
        now = time;
        filter.blockEnded();
    }

    qint64 now{0};
    AnswerBox box;
    StaleEnterFilter filter{nullptr, [this] { return now; }};
    QSignalSpy judged{&box, &AnswerBox::enterPressed};
};

TEST_F(EnterFilterTest, EntersStampedBeforeTheLastBlockEndedAreDropped)
{
    struct Step
    {
        const char *name;
        std::optional<qint64> blockEnd; // a tone or pause that ends now, before the key
        Key key;
        bool judged;
    };
    // The window system's clock runs 5000 ms ahead of the program's, and keys reach the box
    // 2 ms after they are stamped when nothing holds them back.
    const Step steps[] = {
        {"a first Enter", std::nullopt, {15000, 10002}, true},
        {"an Enter pressed during the pause", 11000, {15400, 11001}, false},
        {"another one, 10 ms before the pause ended", std::nullopt, {15990, 11001}, false},
        {"a letter held back is still typed", std::nullopt, {15500, 11001, Qt::Key_A}, true},
        {"an Enter pressed after the pause", std::nullopt, {16300, 11302}, true},
        {"a keypad Enter held back by a tone", 11700, {16500, 11701, Qt::Key_Enter}, false},
        {"an auto-repeated Enter, however fresh",
         std::nullopt,
         {16800, 11802, Qt::Key_Return, true},
         false},
        {"an Enter without a stamp cannot be told", std::nullopt, {0, 11900}, true},
        {"after the clock wraps, a fresh Enter counts", 12000, {3, 12100}, true},
        {"and a held-back one does not", 12500, {5, 12501}, false},
    };
    int expectedJudged = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.blockEnd)
            blockEndsAt(*s.blockEnd);
        const int before = judged.count();
        const int typedBefore = box.text().size();
        deliver(s.key);
        if (s.key.key == Qt::Key_A) {
            EXPECT_EQ(box.text().size(), typedBefore + 1);
            continue;
        }
        expectedJudged += s.judged ? 1 : 0;
        EXPECT_EQ(judged.count() - before, s.judged ? 1 : 0);
    }
    EXPECT_EQ(judged.count(), expectedJudged);
}

TEST_F(EnterFilterTest, ABurstDuringAPauseJudgesOnceAndAHeldEnterOnce)
{
    // 100 presses 10 ms apart, the first judged with a pause of 1550 ms after it; the rest are
    // delivered at once when the pause ends.
    deliver({100000, 1000});
    blockEndsAt(2550);
    for (int i = 1; i < 100; ++i)
        deliver({static_cast<quint64>(100000 + 10 * i), 2551});
    EXPECT_EQ(judged.count(), 1);

    // Held for 3 s: the first press judges, the window system's repeats never do, whether Qt
    // flags them, or they come as presses without releases, or as a release and a press at once.
    deliver({110000, 10001, Qt::Key_Return, false, {}, true});
    for (int i = 1; i < 20; ++i)
        deliver({static_cast<quint64>(110000 + 50 * i),
                 10001 + 50 * i,
                 Qt::Key_Return,
                 true,
                 {},
                 true});
    for (int i = 20; i < 40; ++i)
        deliver({static_cast<quint64>(110000 + 50 * i),
                 10001 + 50 * i,
                 Qt::Key_Return,
                 false,
                 {},
                 true});
    for (int i = 40; i < 60; ++i) {
        const auto stamp = static_cast<quint64>(110000 + 50 * i);
        deliver({stamp - 50, 10001 + 50 * i, Qt::Key_Return, false, stamp, false});
        deliver({stamp, 10001 + 50 * i, Qt::Key_Return, false, {}, true});
    }
    EXPECT_EQ(judged.count(), 2);
    // Let go, pressed again: judged.
    now = 13050;
    release(Qt::Key_Return, 113050);
    deliver({113100, 13101});
    EXPECT_EQ(judged.count(), 3);
}

TEST(WatchedSound, SaysWhenEachToneAndPauseHasEnded)
{
    Journal journal;
    FakeSound inner{journal};
    WatchedSound sound(inner, [&journal] { journal.add("ended"); });
    sound.Beep(1600, 250);
    sound.Sleep(1000);
    EXPECT_EQ(journal.lines, (QStringList{"beep 1600 250", "ended", "sleep 1000", "ended"}));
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
    const time_t hourAgo = time(nullptr) - 3600;
    const utimbuf times{hourAgo, hourAgo};
    return utime(QFile::encodeName(path).constData(), &times) == 0;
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
        const QString path = modules.filePath(u"mirokasa_activation_module.so"_qs);
        if (!c.source.isEmpty()) {
            ASSERT_TRUE(QFile::copy(QDir(moduleFolder).filePath(c.source + u".so"_qs), path));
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
