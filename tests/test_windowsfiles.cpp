// SPDX-License-Identifier: GPL-3.0-or-later
// What only Windows puts at a path: devices and pipes with names of their own, which the checked
// read refuses without waiting; and the program's files in folders with Japanese names.
#include "base/regularfile.h"
#include "store/scorefile.h"

#include "drillfakes.h"
#include "filebytes.h"
#include "specialfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// A pipe server at `name`, waiting for a client that never writes.
class PipeServer
{
public:
    // One instance, in byte mode and blocking. Since the server end never writes, a client that
    // opened the pipe and read from it would wait for as long as this object lives.
    explicit PipeServer(const QString &name)
        : m_handle(CreateNamedPipeW(reinterpret_cast<const wchar_t *>(name.utf16()),
                                    PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096,
                                    0, nullptr))
    {
    }
    ~PipeServer()
    {
        // A failed CreateNamedPipeW returns INVALID_HANDLE_VALUE, not null, so there is a handle
        // to close only when valid() holds.
        if (valid())
            CloseHandle(m_handle);
    }
    // The object owns its handle; a copy would close the same one a second time.
    PipeServer(const PipeServer &) = delete;
    PipeServer &operator=(const PipeServer &) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

TEST(WindowsFiles, DevicesPipesAndFoldersAreRefusedWithoutWaiting)
{
    // The process id keeps test programs running at the same time from claiming one pipe name.
    const QString pipe = QStringLiteral("\\\\.\\pipe\\mirokasa-test-%1").arg(GetCurrentProcessId());
    // Lives until the end of the test, so the pipe still exists when the loop reaches its case.
    PipeServer server(pipe);
    ASSERT_TRUE(server.valid());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    struct Case
    {
        const char *name;
        QString path;
    };
    const Case cases[] = {
        {"the null device", QStringLiteral("\\\\.\\NUL")},
        {"the null device by its old name", QStringLiteral("NUL")},
        {"a named pipe with a server", pipe},
        {"a folder", dir.path()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileRead read;
        // The lambda fills `read` by reference. A call that blocks ends the test here, before the
        // checks below look at a result that was not delivered.
        ASSERT_TRUE(endsWithoutBlocking([&] { read = readRegularFile(c.path, 1000); }));
        EXPECT_EQ(read.failure, FileReadFailure::NotRegular) << read.reason.toStdString();
        EXPECT_TRUE(read.bytes.isEmpty());
    }
}

TEST(WindowsFiles, MissingAndTooLargeFilesSayWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString large = dir.filePath(QStringLiteral("large.dat"));
    // One byte over the limit of 1000 used below, and exactly the limit of 1001 used last.
    ASSERT_TRUE(writeBytes(large, QByteArray(1001, 'x')));

    EXPECT_EQ(readRegularFile(dir.filePath(QStringLiteral("none.dat")), 1000).failure,
              FileReadFailure::Missing);
    // Here the folder is missing too, which Windows reports with a different error code than a
    // missing file; both must come out as Missing.
    EXPECT_EQ(readRegularFile(dir.filePath(QStringLiteral("none/none.dat")), 1000).failure,
              FileReadFailure::Missing);
    const FileRead tooLarge = readRegularFile(large, 1000);
    EXPECT_EQ(tooLarge.failure, FileReadFailure::TooLarge);
    // The reason has to name the limit: the file's own size, 1001, does not contain "1000".
    EXPECT_TRUE(tooLarge.reason.contains(QStringLiteral("1000"))) << tooLarge.reason.toStdString();
    // The limit is inclusive: 1001 bytes pass a limit of 1001, and all of them come back.
    const FileRead exact = readRegularFile(large, 1001);
    EXPECT_FALSE(exact.failure.has_value());
    EXPECT_EQ(exact.bytes, QByteArray(1001, 'x'));
}

TEST(WindowsFiles, ScoresKeepTheirBytesInAFolderWithAJapaneseName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // As in a user's own folder, C:\Users\田中\AppData\Local\Programs\ミロカサ.
    const QString folder = dir.filePath(QStringLiteral("田中/ミロカサ"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = scoreFilePath(folder);
    Scores scores;
    // The first and the last weight are set, so that both ends of the file's list of weights can
    // be recognised in the bytes.
    scores.weights[0] = 1234;
    scores.weights[99] = 5;
    scores.settings = {QuestionLength::KimarijiPlusOne, 4, false};
    FakeNotifier notifier;

    ASSERT_TRUE(saveScores(path, scores, notifier));
    EXPECT_EQ(loadScores(path, notifier), scores);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.value(0).toStdString();
    // Reading back alone would miss an error that writer and reader share, so the bytes are
    // compared too. The second line, 99999, is weights[1], which the test left at its default.
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("1234\r\n99999\r\n")) << bytes.left(20).toStdString();
    // weights[99] comes right before the settings, where KimarijiPlusOne, 4 and false are written
    // as 2,4,0.
    EXPECT_TRUE(bytes.endsWith("5\r\n2,4,0\r\n0,0,0,0,0\r\n")) << bytes.right(30).toStdString();
}

} // namespace
