// SPDX-License-Identifier: GPL-3.0-or-later
// The store under faults: the program killed while it saves, a full disk, a read-only folder.
// Each case runs the store tool as its own process.

#include "base/codepage932.h"
#include "drill/notifier.h"
#include "filebytes.h"
#include "poemfixture.h"
#include "store/scorefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char *const storeTool = MIROKASA_STORETOOL;

struct Outcome
{
    int exitCode{-1};
    QString output;
    QStringList messages() const
    {
        QStringList found;
        for (const QString &line : output.split(u'\n'))
            if (line.startsWith(u"MESSAGE: "))
                found.append(line.mid(9));
        return found;
    }
};

// Runs `argv` to its end and collects what it prints.
Outcome run(const QStringList &argv)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<QByteArray> args;
        for (const QString &a : argv)
            args.push_back(a.toLocal8Bit());
        std::vector<char *> raw;
        for (QByteArray &a : args)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    close(out[1]);
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(bytes)};
}

// Runs a shell script in a mount namespace of its own, where it may mount a small tmpfs that
// nobody else sees. Root needs no more; anyone else maps themselves to root in a user namespace.
Outcome runWithPrivateMounts(const QString &script, const QStringList &args)
{
    QStringList argv{"unshare"};
    if (geteuid() != 0)
        argv << "--map-root-user";
    argv << "--mount"
         << "--propagation"
         << "private"
         << "sh"
         << "-c" << script << "sh" << args;
    return run(argv);
}

bool privateMountsWork()
{
    return runWithPrivateMounts("mount -t tmpfs tmpfs \"$1\"", {QDir::tempPath()}).exitCode == 0;
}

// The score file the save loop writes for generation k.
QByteArray generationBytes(double k)
{
    QString text;
    for (int i = 0; i < poemCount; ++i)
        text += QString::number(static_cast<qint64>(k)) + "\r\n";
    text += "0,2,1\r\n0,0,0,0,0\r\n";
    return codepage932::encode(text);
}

class SilentNotifier : public Notifier
{
public:
    void notify(const QString &) override {}
};

TEST(Faults, AKillDuringASaveLeavesTheOldFileOrTheNewOneWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = scoreFilePath(dir.path());
    SilentNotifier notifier;
    Scores first;
    first.weights.fill(0);
    ASSERT_TRUE(saveScores(path, first, notifier));

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    int roundsThatSaved = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const QByteArray before = readBytes(path);
        const pid_t pid = fork();
        if (pid == 0) {
            // Each round's weights are its own, so that a file that changed shows a save.
            const QByteArray first = QByteArray::number(round * 100000 + 1);
            execl(storeTool, storeTool, "saveloop", qPrintable(dir.path()), first.constData(),
                  nullptr);
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Most kills fall once the loop has saved at least once, however slowly the tool starts
        // on a busy machine; every fourth one anywhere from the start.
        if (round % 4 != 0) {
            for (int waited = 0; waited < 10000 && readBytes(path) == before; ++waited)
                usleep(500);
        }
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself";

        const QByteArray bytes = readBytes(path);
        const ParsedScores parsed = parseScores(bytes);
        ASSERT_FALSE(parsed.damaged);
        ASSERT_EQ(bytes, generationBytes(parsed.scores.weights[0]));
        roundsThatSaved += bytes != before;
    }
    // The kills fell while saves were going on, not only before the first one.
    EXPECT_GT(roundsThatSaved, 140) << roundsThatSaved << " of 200 rounds saved before their kill";
}

class FullDiskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(outside.isValid());
        ASSERT_TRUE(QDir(outside.path()).mkdir("mnt"));
        if (!privateMountsWork())
            GTEST_SKIP() << "no mount namespace can be made here (needs root or user namespaces)";
    }
    QString mountPoint() const { return outside.filePath("mnt"); }

    QTemporaryDir outside;
};

TEST_F(FullDiskTest, ASaveTheFolderRefusesIsSaidAndKeepsTheOldFile)
{
    struct Case
    {
        const char *name;
        const char *prepare; // makes the folder $1, with score.dat copied from $2, refuse the save
    };
    const Case cases[] = {
        // A tmpfs of three pages: the old file takes one, a filler the rest.
        {"a full disk", R"(mount -t tmpfs -o size=12k tmpfs "$1" && cp "$2/score.dat" "$1/" &&
                           { dd if=/dev/zero of="$1/fill" bs=1k count=64 2>/dev/null; true; })"},
        {"a read-only folder", R"(mount -t tmpfs tmpfs "$1" && cp "$2/score.dat" "$1/" &&
                                  mount -o remount,ro "$1")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SilentNotifier notifier;
        Scores old;
        old.weights.fill(321);
        ASSERT_TRUE(saveScores(scoreFilePath(outside.path()), old, notifier));
        const QByteArray oldBytes = readBytes(scoreFilePath(outside.path()));

        const Outcome outcome = runWithPrivateMounts(
            QString::fromUtf8(c.prepare) +
                R"( && "$3" save "$1"; code=$?; cp "$1/score.dat" "$2/after.dat"; exit $code)",
            {mountPoint(), outside.path(), storeTool});
        EXPECT_EQ(outcome.exitCode, 3) << outcome.output.toStdString();
        ASSERT_EQ(outcome.messages().size(), 1) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.messages().first().contains(u"保存できませんでした"))
            << outcome.output.toStdString();
        EXPECT_EQ(readBytes(outside.filePath("after.dat")), oldBytes);
    }
}

TEST_F(FullDiskTest, LoggingOnAFullDiskSaysSoOnceAndTheDrillGoesOn)
{
    const QString poems = outside.filePath("100all.dat");
    ASSERT_TRUE(writePoemFile(poems, syntheticPoems()));
    const Outcome outcome = runWithPrivateMounts(
        R"(mount -t tmpfs -o size=8k tmpfs "$1" &&
           { dd if=/dev/zero of="$1/fill" bs=1k count=64 2>/dev/null; true; } &&
           cd "$1" && "$3" drill "$1" "$2")",
        {mountPoint(), poems, storeTool});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains("DRILLED 50")) << outcome.output.toStdString();
    ASSERT_EQ(outcome.messages().size(), 1) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.messages().first().contains("log_KA.csv")) << outcome.output.toStdString();
}

} // namespace
