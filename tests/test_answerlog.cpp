// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/answerlogfile.h"

#include "base/codepage932.h"
#include "drill/engine/drillengine.h"

#include "drillfakes.h"
#include "filebytes.h"
#include "poemfixture.h"
#include "scopedrlimit.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace {

const QDateTime fixedNow(QDate(2024, 3, 9), QTime(13, 4, 7));

QDateTime fixedClock()
{
    return fixedNow;
}

// Header rows of a block as the log must hold them, in the system's own date and time forms.
QString header(const QString &mode, const QString &questionLength)
{
    const QLocale locale = QLocale::system();
    return u"\"**\",\"---- "_qs + locale.toString(fixedNow.date(), QLocale::ShortFormat) + u' ' +
           AnswerLogFile::timeOfDay(fixedNow.time(), locale) + u" ---- [MODE : "_qs + mode + u'/' +
           questionLength + u"]\"\r\n"_qs +
           u"\"歌番号\",\"出題\",\"あなたの解答\",\"正解\",\"時間\"\r\n"_qs;
}

class AnswerLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writePoemFile(dir.filePath("100all.dat"), syntheticPoems()));
    }

    QString logPath(Mode mode) const { return dir.filePath(AnswerLogFile::fileName(mode)); }

    // One run of the program up to the first question of `mode`; poem 0 is always drawn.
    void startRun(Mode mode, bool logEnabled, QuestionLength questionLength = QuestionLength::Full)
    {
        log = std::make_unique<AnswerLogFile>(dir.path(), notifier, &fixedClock);
        engine =
            std::make_unique<DrillEngine>(DrillSurroundings{view, sound, random, notifier, *log});
        engine->setLogEnabled(logEnabled);
        engine->setQuestionLength(questionLength);
        engine->startUp(QList<double>(poemCount, 500));
        ASSERT_FALSE(engine->startMode(mode, dir.filePath("100all.dat")).has_value());
    }

    // The window closing: the log is closed, then everything goes.
    void endRun()
    {
        log->closeLog();
        engine.reset();
        log.reset();
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->tick();
    }

    QTemporaryDir dir;
    Journal journal;
    FakeView view{journal};
    FakeSound sound{journal};
    ScriptedRandom random;
    FakeNotifier notifier;
    std::unique_ptr<AnswerLogFile> log;
    std::unique_ptr<DrillEngine> engine;
};

TEST_F(AnswerLogTest, TwoDrillsInTwoRunsAppendTwoBlocksToOneLog)
{
    startRun(Mode::UpperPhrase, true);
    ticks(3);
    answerThrough(*engine, u"ちがうこたえ"_qs);
    ticks(2);
    answerThrough(*engine, QString());
    endRun();

    startRun(Mode::UpperPhrase, true, QuestionLength::Kimariji);
    ticks(4);
    answerThrough(*engine, u"しもの く1"_qs);
    answerThrough(*engine, QString());
    endRun();

    const QString expected = header(u"上の句"_qs, u"フル"_qs) +
                             u"1,\"かみ の く1\",\"ちがうこたえ\",\"しものく1\",3\r\n"
                             u"1,\"かみ の く1\",\"しものく1\",\"*** pass !! ***\",5\r\n"_qs +
                             header(u"上の句"_qs, u"決まり字"_qs) +
                             u"1,\"かみ\",\"しもの く1\",\"しものく1\",4\r\n"
                             u"1,\"かみ\",\"しものく1\",\"*** pass !! ***\",0\r\n"_qs;
    const QByteArray bytes = readBytes(logPath(Mode::UpperPhrase));
    EXPECT_EQ(bytes, codepage932::encode(expected));
    EXPECT_TRUE(bytes.contains("\r\n\"\x89\xCC\x94\xD4\x8D\x86\",")) << "歌番号 in code page 932";
    EXPECT_EQ(notifier.messages, QStringList());
}

TEST_F(AnswerLogTest, WithLoggingOffADrillStillWritesBothHeadersAndEveryPass)
{
    startRun(Mode::LowerPhrase, false);
    ticks(2);
    answerThrough(*engine, u"ちがうこたえ"_qs);
    answerThrough(*engine, QString());
    ticks(1);
    answerThrough(*engine, QString());

    // Every row is in the file as soon as its event has happened, before the log closes.
    const QString expected = header(u"下の句"_qs, u"フル"_qs) +
                             u"1,\"しものく1\",\"かみのく1\",\"*** pass !! ***\",2\r\n"
                             u"1,\"しものく1\",\"かみのく1\",\"*** pass !! ***\",1\r\n"_qs;
    EXPECT_EQ(readBytes(logPath(Mode::LowerPhrase)), codepage932::encode(expected));
    endRun();
    EXPECT_EQ(readBytes(logPath(Mode::LowerPhrase)), codepage932::encode(expected));
    EXPECT_FALSE(QFile::exists(logPath(Mode::UpperPhrase)));
}

TEST_F(AnswerLogTest, ClosingALogNeverOpenedTouchesNothing)
{
    AnswerLogFile unopened(dir.path(), notifier, &fixedClock);
    unopened.closeLog();
    unopened.writePassRow(RecordItem(1), u"かみ"_qs, u"しも"_qs, 0);
    unopened.closeLog();

    EXPECT_FALSE(QFile::exists(logPath(Mode::UpperPhrase)));
    EXPECT_EQ(notifier.messages, QStringList());
}

TEST_F(AnswerLogTest, LogThatCannotBeOpenedGivesOneMessageAndTheDrillGoesOn)
{
    // A folder in the log's place cannot be opened as a file, even by root.
    ASSERT_TRUE(QDir(dir.path()).mkdir(AnswerLogFile::fileName(Mode::UpperPhrase)));

    startRun(Mode::UpperPhrase, true);
    answerThrough(*engine, u"ちがうこたえ"_qs);
    answerThrough(*engine, QString());
    answerThrough(*engine, QString());

    EXPECT_EQ(engine->askedCount(), 3);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(
        notifier.messages[0].contains(QDir::toNativeSeparators(logPath(Mode::UpperPhrase))));
    endRun();
    EXPECT_EQ(notifier.messages.size(), 1);
}

TEST_F(AnswerLogTest, ALogThatIsNoRegularFileIsNeverOpenedAndSaidOnce)
{
    struct Case
    {
        const char *name;
        SpecialFile kind;
    };
    // A named pipe would hold the window in open() until a reader came, SIGTERM or not.
    const Case cases[] = {{"named pipe", SpecialFile::NamedPipe},
                          {"link to a device", SpecialFile::LinkToDevZero}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = logPath(Mode::UpperPhrase);
        QFile::remove(path);
        ASSERT_TRUE(makeSpecialFile(c.kind, path, 0));
        notifier.messages.clear();
        AnswerLogFile special(dir.path(), notifier, &fixedClock);
        ASSERT_TRUE(endsWithoutBlocking(
            [&] {
                special.openLog(Mode::UpperPhrase);
                special.writeHeader(Mode::UpperPhrase, u"フル"_qs);
                special.writePassRow(RecordItem(1), u"かみ"_qs, u"しも"_qs, 0);
                special.closeLog();
            },
            path));
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(notifier.messages[0].contains(u"通常のファイルではありません"_qs));
    }
}

TEST_F(AnswerLogTest, ExistingLogThatCannotBeOpenedIsNeverEmptied)
{
    const QByteArray old = codepage932::encode(header(u"上の句"_qs, u"フル"_qs));
    {
        QFile file(logPath(Mode::UpperPhrase));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    AnswerLogFile failing(dir.path(), notifier, &fixedClock);
    // UndefinedBehaviorSanitizer checks a virtual call's object type the first time it meets that
    // type, and the check itself needs file descriptors: let it meet the notifier beforehand.
    static_cast<Notifier &>(notifier).notify(QString());
    notifier.messages.clear();
    {
        // No file can be opened at all, so both the open and its retry fail.
        ScopedRLimit limit(RLIMIT_NOFILE, 0);
        ASSERT_TRUE(limit.ok());
        failing.openLog(Mode::UpperPhrase);
    }
    failing.writeHeader(Mode::UpperPhrase, u"フル"_qs);
    failing.writePassRow(RecordItem(1), u"かみ"_qs, u"しも"_qs, 0);
    failing.closeLog();

    EXPECT_EQ(readBytes(logPath(Mode::UpperPhrase)), old);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(
        notifier.messages[0].contains(QDir::toNativeSeparators(logPath(Mode::UpperPhrase))));
}

TEST_F(AnswerLogTest, WriteThatFailsGivesOneMessageKeepsWholeRowsAndTheDrillGoesOn)
{
    startRun(Mode::UpperPhrase, false);
    const QString headers = header(u"上の句"_qs, u"フル"_qs);
    const QString passRow = u"1,\"かみ の く1\",\"しものく1\",\"*** pass !! ***\",0\r\n"_qs;
    const qint64 rowBytes = codepage932::encode(passRow).size();
    ASSERT_EQ(QFileInfo(logPath(Mode::UpperPhrase)).size(), codepage932::encode(headers).size());
    {
        // Room for one and a half rows, as on a disk that fills up.
        ScopedRLimit limit(RLIMIT_FSIZE,
                           QFileInfo(logPath(Mode::UpperPhrase)).size() + rowBytes * 3 / 2);
        ASSERT_TRUE(limit.ok());
        for (int i = 0; i < 3; ++i)
            answerThrough(*engine, QString());
    }
    answerThrough(*engine, QString());

    EXPECT_EQ(engine->askedCount(), 5);
    endRun();
    EXPECT_EQ(readBytes(logPath(Mode::UpperPhrase)), codepage932::encode(headers + passRow));
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(
        notifier.messages[0].contains(QDir::toNativeSeparators(logPath(Mode::UpperPhrase))));
}

TEST(AnswerLogTimeOfDay, IsTheLocalesOwnFormWithSecondsAndNoTimeZone)
{
    struct Case
    {
        const char *locale;
        QString expected;
    };
    const Case cases[] = {
        {"C", u"13:04:07"_qs},
        {"ja_JP", u"13時04分07秒"_qs},
        {"en_US", u"1:04:07 PM"_qs},
        {"zh_CN", u"13:04:07"_qs},         // time zone first
        {"fr_CA", u"13 h 04 min 07 s"_qs}, // quoted words
        {"bg_BG", u"13:04:07 ч."_qs},      // quoted word before the zone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(AnswerLogFile::timeOfDay(QTime(13, 4, 7), QLocale(c.locale)), c.expected);
    }
}

// A file that can be sealed against shrinking is Linux's own (memfd).
#ifndef _WIN32
TEST_F(AnswerLogTest, ARowCutShortThatCannotBeTakenBackIsSaid)
{
    // A file that may grow but never shrink: the row cut short by a full disk stays.
    const int fd = memfd_create("log", MFD_ALLOW_SEALING);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK), 0);
    const QString path = logPath(Mode::UpperPhrase);
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/fd/%1").arg(fd), path));
    startRun(Mode::UpperPhrase, false);
    const qint64 headerBytes = codepage932::encode(header(u"上の句"_qs, u"フル"_qs)).size();
    ASSERT_EQ(QFileInfo(path).size(), headerBytes);
    {
        ScopedRLimit limit(RLIMIT_FSIZE, headerBytes + 10);
        ASSERT_TRUE(limit.ok());
        engine->enterAnswer(QString());
    }
    endRun();
    ::close(fd);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(notifier.messages[0].contains(u"書きかけの行を消せなかった"_qs))
        << notifier.messages[0].toStdString();
}

#endif

} // namespace
