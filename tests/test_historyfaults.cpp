// SPDX-License-Identifier: GPL-3.0-or-later
// The history under a kill: the recording program is killed at random moments, and after every
// kill the file is whole and holds every answer whose commit had been reported.

#include "drill/notifier.h"
#include "history/historydatabase.h"

#include "coreapplication.h"
#include "filebytes.h"
#include "historyfixture.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char *const historyTool = MIROKASA_HISTORYTOOL;

TEST(HistoryFaults, AfterEveryKillTheFileIsWholeAndHoldsEveryCommittedAnswer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString output = dir.filePath("output.txt");
    const QString path = historyFilePath(dir.path());
    {
        // Made first, so that a kill before the tool has made it leaves something to look at.
        class NoNotifier : public Notifier
        {
        public:
            void notify(const QString &) override {}
        } notifier;
        HistoryDatabase history(path);
        ASSERT_TRUE(history.openForRecording(notifier));
    }

    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    QHash<qint64, qint64> committed; // answer id -> k, over all runs
    int roundsThatCommitted = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(output);
        const pid_t pid = fork();
        if (pid == 0) {
            // A file, not a pipe: each line is in it once the write has returned.
            const int fd = open(qPrintable(output), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(fd, STDOUT_FILENO);
            execl(historyTool, historyTool, "record", qPrintable(dir.path()), nullptr);
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Most kills fall a while after the first commit, every fourth one anywhere from the start,
        // opening included.
        if (round % 4 != 0) {
            for (int waited = 0; waited < 10000 && !readBytes(output).contains("COMMITTED");
                 ++waited)
                usleep(500);
        }
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << readBytes(output).toStdString();

        int thisRound = 0;
        for (const QByteArray &line : readBytes(output).split('\n')) {
            ASSERT_FALSE(line.startsWith("MESSAGE:")) << line.toStdString();
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words[0] == "COMMITTED") {
                committed.insert(words[1].toLongLong(), words[2].toLongLong());
                ++thisRound;
            }
        }
        roundsThatCommitted += thisRound > 0;

        PlainConnection plain(path);
        ASSERT_EQ(plain.rows("PRAGMA integrity_check"), QStringList{"ok"});
        QHash<qint64, qint64> stored;
        for (const QString &row : plain.rows("SELECT id, ticks, typed FROM answer")) {
            const QStringList columns = row.split(u'|');
            ASSERT_EQ(columns.size(), 3) << row.toStdString();
            ASSERT_EQ(columns[2], QStringLiteral("こたえ") + columns[1]);
            stored.insert(columns[0].toLongLong(), columns[1].toLongLong());
        }
        for (auto it = committed.cbegin(); it != committed.cend(); ++it)
            ASSERT_EQ(stored.value(it.key(), -1), it.value()) << "answer " << it.key();
    }
    // The kills fell while answers were being recorded, not only before the first.
    EXPECT_GE(roundsThatCommitted, 150);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.damaged-*"}).isEmpty());
}

} // namespace
