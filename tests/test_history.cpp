// SPDX-License-Identifier: GPL-3.0-or-later
// The history file: its schema and migration, a damaged file set aside, answers recorded as they
// happen, and the figures read back from a small history whose numbers are worked out by hand.

#include "drill/median.h"
#include "history/answerfacts.h"
#include "history/backgroundrecording.h"
#include "history/historydatabase.h"
#include "history/historyrecorder.h"
#include "history/historyschema.h"
#include "history/historystatistics.h"

#include "coreapplication.h"
#include "drillfakes.h"
#include "filebytes.h"
#include "historyfixture.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Exercises the answer history from the empty file to the computed figures. The recording tests
// open a HistoryDatabase on a file in a temporary folder, pass AnswerEvents to a recorder, and
// then read the file back through a separate PlainConnection, so what is checked is what was
// stored rather than what the recorder believes. The tests of figures read stored rows into
// AnswerFacts and compare the results with numbers worked out by hand. GoogleTest builds a new
// fixture object for each test, so folder and notifier start fresh there, but a loop over cases
// inside one test has to clear both itself. Inner scopes close one connection before the next step
// needs the file.
class HistoryTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return historyFilePath(dir.path()); }
    // Gives bare file names, sorted, so a caller has to join one with the folder before opening
    // it. The pattern needs the text ".damaged-", which keeps SQLite's own "-wal" and "-shm"
    // companions out of the count.
    QStringList asideFiles() const
    {
        return QDir(dir.path())
            .entryList({QStringLiteral("history.sqlite.damaged-*")}, QDir::Files, QDir::Name);
    }

    // The bytes of a database that says it is at version 2 and holds only what `sql` makes.
    QByteArray versionTwoFile(const char *sql)
    {
        // Built under a different name so that the file at path() is untouched until the caller
        // writes these bytes there.
        const QString other = dir.filePath("other.sqlite");
        {
            PlainConnection plain(other, QStringLiteral("versionTwo"));
            plain.rows(QString::fromUtf8(sql));
            plain.rows(QStringLiteral("PRAGMA user_version = 2"));
        }
        const QByteArray bytes = readBytes(other);
        // Removed so that a later call starts from no file instead of adding tables to the last
        // one.
        QFile::remove(other);
        return bytes;
    }

    // Deleted with its contents when the fixture object goes, which is after the connections local
    // to the test body have been destroyed.
    QTemporaryDir dir;
    FakeNotifier notifier;
};

// Leaves both optional times, first key and reaction, unset, so they are stored as NULL. A test
// that needs one sets it on the returned event, as it does for the repeat mark.
AnswerEvent event(int poem, AnswerResult result, const QString &typed, qint64 ticks, double before,
                  double after)
{
    return AnswerEvent{poem, result, typed, ticks, std::nullopt, std::nullopt, before, after};
}

TEST_F(HistoryTest, ANewFileGetsTheWholeSchemaInWalMode)
{
    {
        HistoryDatabase history(path());
        ASSERT_TRUE(history.openForRecording(notifier));
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
    PlainConnection plain(path());
    // Compared with the constant, so this line follows a new schema version by itself. The column
    // lists below are literal and have to be changed along with the schema.
    EXPECT_EQ(plain.value("PRAGMA user_version"), QString::number(historySchemaVersion));
    // WAL mode is kept in the database file itself, which is why a connection opened later,
    // without asking for it, still reports it.
    EXPECT_EQ(plain.value("PRAGMA journal_mode"), "wal");
    // The order of the columns counts as well as their names: other tests insert into drill with a
    // plain VALUES list, which fills columns by position.
    EXPECT_EQ(
        plain.rows("SELECT name FROM pragma_table_info('drill')"),
        QStringList({"id", "started", "mode", "question_length", "judged_length", "drill_set"}));
    EXPECT_EQ(plain.rows("SELECT name FROM pragma_table_info('answer')"),
              QStringList({"id", "drill", "answered", "poem", "typed", "result", "ticks",
                           "first_key_ticks", "weight_before", "weight_after", "reaction_ticks",
                           "repeated"}));
}

// Builds a real version 1 file with the program's own migration stopped early, puts a row in it,
// and lets openForRecording bring it up to date. A new answer is then recorded to show that the
// migrated table takes the later columns.
TEST_F(HistoryTest, AVersionOneFileIsMigratedWithItsAnswersKept)
{
    {
        PlainConnection old(path(), "old");
        QString reason;
        // The last argument is the version to stop at; the check of user_version after it confirms
        // that no further step ran.
        ASSERT_TRUE(migrateHistory(old.db(), &reason, 1)) << reason.toStdString();
        ASSERT_EQ(old.value("PRAGMA user_version"), "1");
        // Version 1 had no reaction time.
        ASSERT_EQ(old.rows("SELECT count(*) FROM pragma_table_info('answer')"
                           " WHERE name = 'reaction_ticks'"),
                  QStringList{"0"});
        old.rows("INSERT INTO drill VALUES (1, '2024-04-01T10:00:00.000', 0, 2, 5, '全札')");
        // Ten values, one for each column of version 1. The present table has twelve, with
        // reaction_ticks and repeated added since, so this positional form only fits before the
        // migration.
        old.rows("INSERT INTO answer VALUES (1, 1, '2024-04-01T10:00:05.000', 7, 'こたえ',"
                 " 'correct', 321, 40, 99999, 50160)");
    }
    {
        HistoryDatabase history(path());
        ASSERT_TRUE(history.openForRecording(notifier));
        HistoryRecorder recorder(history, notifier);
        // No drillStarted() comes first: the recorder has to accept an answer on its own and still
        // store it.
        AnswerEvent e = event(8, AnswerResult::Correct, "あ", 90, 100, 95);
        e.reactionTicks = 12;
        recorder.answered(e);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_TRUE(asideFiles().isEmpty());
    PlainConnection plain(path());
    EXPECT_EQ(plain.value("PRAGMA user_version"), QString::number(historySchemaVersion));
    // The old row has no reaction time to give, so it reads NULL and not 0, which would count as a
    // real and very fast reaction.
    EXPECT_EQ(plain.rows("SELECT poem, typed, ticks, first_key_ticks, reaction_ticks FROM answer"
                         " ORDER BY id"),
              QStringList({"7|こたえ|321|40|NULL", "8|あ|90|NULL|12"}));
    // The migrated file must end with the indexes too, not just the columns. Names beginning
    // sqlite_autoindex_ are left out because SQLite makes those itself for constraints.
    EXPECT_EQ(plain.rows("SELECT name FROM sqlite_master WHERE type = 'index'"
                         " AND name NOT LIKE 'sqlite_autoindex_%' ORDER BY name"),
              QStringList({"answer_by_poem", "field_take_by_poem", "session_by_start"}));
}

// Fills in the start time alone and leaves the rest at the defaults, for tests where only the
// change to another drill matters.
DrillRecord startedNow()
{
    DrillRecord drill;
    drill.started = QDateTime::currentDateTime();
    return drill;
}

// A history with a few answers, closed, so that its pages are all in the main file.
void writeSomeHistory(const QString &path, Notifier &notifier)
{
    HistoryDatabase history(path);
    ASSERT_TRUE(history.openForRecording(notifier));
    HistoryRecorder recorder(history, notifier);
    // Enough rows to fill several pages: as UTF-8 the typed text alone is 300 × 40 × 3 = 36,000
    // bytes, over eight pages of 4096. The damage cases depend on this, since they overwrite the
    // third page or cut the file in the second. The remainder keeps the poem within 0 to 99.
    for (int i = 0; i < 300; ++i)
        recorder.answered(event(i % 100, AnswerResult::Wrong, QString(40, u'あ'), i, 1, 2));
}

TEST_F(HistoryTest, AVersionFiveFileMarksRepeatsFromNowOnWithEveryRowKept)
{
    QStringList before;
    {
        // A version-5 file as the program's own steps make it, with two wrong answers to one card.
        PlainConnection old(path(), "old");
        // This connection does not go through openForRecording, so the journal mode is set by hand
        // here.
        old.rows("PRAGMA journal_mode = WAL");
        QString reason;
        ASSERT_TRUE(migrateHistory(old.db(), &reason, 5)) << reason.toStdString();
        old.rows("INSERT INTO drill VALUES (1, '2026-12-01T09:00:00.000', 0, 0, 5, '全札')");
        // The columns are named, so the row does not depend on where the migration steps placed
        // reaction_ticks. An INSERT returns no rows, hence the empty list expected.
        ASSERT_EQ(old.rows("INSERT INTO answer (drill, answered, poem, typed, result, ticks,"
                           " first_key_ticks, reaction_ticks, weight_before, weight_after) VALUES"
                           " (1, '2026-12-01T09:00:05.120', 4, 'いいい', 'wrong', 512, 130, NULL,"
                           " 500, 600),"
                           " (1, '2026-12-01T09:00:07.000', 4, 'いいい', 'wrong', 700, 130, NULL,"
                           " 600, 600)"),
                  QStringList());
        // Taken with the same column list that is used after the migration, so the two results can
        // be compared as text, row by row.
        before =
            old.rows(QStringLiteral("SELECT %1 FROM answer ORDER BY id").arg(answerColumnsBefore6));
        ASSERT_EQ(before.size(), 2);
        ASSERT_EQ(old.value("PRAGMA user_version"), "5");
    }
    {
        HistoryDatabase history(path());
        ASSERT_TRUE(history.openForRecording(notifier));
        HistoryRecorder recorder(history, notifier);
        AnswerEvent again = event(9, AnswerResult::Wrong, "えええ", 300, 500, 600);
        recorder.answered(event(9, AnswerResult::Wrong, "えええ", 200, 500, 600));
        // The event itself says that it is a repeat. It has the same poem and typed text as the
        // answer recorded just before it, and the mark is what ends up in the repeated column.
        again.repeat = true;
        recorder.answered(again);
        recorder.answered(event(9, AnswerResult::Correct, "こたえ", 400, 600, 500));
    }
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
    PlainConnection migrated(path(), "migrated");
    EXPECT_EQ(migrated.value("PRAGMA user_version"), QString::number(historySchemaVersion));
    EXPECT_EQ(migrated.value("PRAGMA integrity_check"), "ok");
    // The old rows as they were, none of them a repeat: the file never said which were.
    EXPECT_EQ(migrated.rows(QStringLiteral("SELECT %1 FROM answer WHERE id <= 2 ORDER BY id")
                                .arg(answerColumnsBefore6)),
              before);
    EXPECT_EQ(migrated.rows("SELECT poem, result, repeated FROM answer ORDER BY id"),
              QStringList({"4|wrong|0", "4|wrong|0", "9|wrong|0", "9|wrong|1", "9|correct|0"}));
    // Every Enter is a row; the repeat is counted in no figure.
    QString reason;
    const std::optional<AnswerFacts> facts = readAnswerFacts(migrated.db(), &reason);
    ASSERT_TRUE(facts) << reason.toStdString();
    // Five rows less the one marked as a repeat. The reader leaves it out, so whatever is computed
    // from these facts needs no check of its own.
    EXPECT_EQ(facts->answers.size(), 4);
    const QList<PoemFigures> figures = poemFigures(*facts);
    // Poem 9 has three rows: wrong, wrong again as a repeat, and correct. Without the repeat that
    // is two answers, one of them correct.
    EXPECT_EQ(figures[9].answers, 2);
    EXPECT_EQ(figures[9].correct, 1);
    // Both wrong answers from before the migration count, since neither carries the mark, even
    // though they look like a repeat.
    EXPECT_EQ(figures[4].answers, 2);
}

// Each case writes a sound history, damages its bytes, and opens it again. Opening must succeed
// with a fresh file, keep the damaged bytes under another name, and tell the user once where both
// are.
TEST_F(HistoryTest, ADamagedFileIsSetAsideAndANewOneStartedWithOneMessage)
{
    struct Case
    {
        const char *name;
        // Receives the bytes of a sound history and returns what is to replace them. Some cases
        // ignore the argument and build a file of their own.
        std::function<QByteArray(QByteArray)> damage;
        const char *reason; // a part of the message
    };
    const Case cases[] = {
        {"not a database at all",
         [](QByteArray) { return QByteArray("これは履歴ではありません\n").repeated(100); },
         "file is not a database"},
        {"a page in the middle overwritten",
         [](QByteArray bytes) {
             // Page 3 of 4096 bytes: inside the answer table, past the header and schema.
             for (qsizetype i = 2 * 4096; i < 3 * 4096 && i < bytes.size(); ++i)
                 bytes[i] = char(0x5a);
             return bytes;
         },
         ""},
        {"cut short",
         [](QByteArray bytes) {
             // Keeps the first page whole and 100 bytes of the second, so the file still begins
             // like a database but its later pages are gone.
             bytes.truncate(4096 + 100);
             return bytes;
         },
         ""},
        {"at version 2 without its tables",
         [this](QByteArray) { return versionTwoFile("CREATE TABLE other (x)"); },
         "履歴の表がそろっていません"},
        {"at version 2 with a drill table only",
         [this](QByteArray) {
             // The column names match those of the real drill table, so only the absence of the
             // answer table can show that the file is incomplete.
             return versionTwoFile("CREATE TABLE drill (id INTEGER PRIMARY KEY, started TEXT,"
                                   " mode INTEGER, question_length INTEGER,"
                                   " judged_length INTEGER, drill_set TEXT)");
         },
         "履歴の表がそろっていません"},
        {"at a negative version",
         [this](QByteArray) {
             // Built separately because versionTwoFile() sets the version to 2 itself.
             const QString other = dir.filePath("negative.sqlite");
             {
                 PlainConnection plain(other, QStringLiteral("negative"));
                 plain.rows("CREATE TABLE other (x)");
                 plain.rows("PRAGMA user_version = -3");
             }
             const QByteArray bytes = readBytes(other);
             QFile::remove(other);
             return bytes;
         },
         "理由：形式の版が負の数（-3）"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the set-aside file and any companions of the previous case. The check for exactly
        // one set-aside file depends on it, and since those names go down only to the second, two
        // quick cases could otherwise want the same one.
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        writeSomeHistory(path(), notifier);
        // Drops whatever was said while the sound file was written, so the count below covers only
        // the opening of the damaged one.
        notifier.messages.clear();
        const QByteArray damaged = c.damage(readBytes(path()));
        // Guards the case itself: SQLite takes a file of zero length for a new, empty database, so
        // a helper that returned nothing would not test damage at all.
        ASSERT_GT(damaged.size(), 0);
        ASSERT_TRUE(writeBytes(path(), damaged));

        HistoryDatabase history(path());
        EXPECT_TRUE(history.openForRecording(notifier));
        ASSERT_EQ(asideFiles().size(), 1);
        const QString aside = dir.filePath(asideFiles().first());
        // The set-aside file must be the damaged one byte for byte, so that whatever can still be
        // recovered from it is kept.
        EXPECT_EQ(readBytes(aside), damaged);
        // Anchored at both ends: eight digits, a hyphen and six digits, with nothing after them.
        EXPECT_TRUE(QFileInfo(aside).fileName().contains(
            QRegularExpression(R"(^history\.sqlite\.damaged-\d{8}-\d{6}$)")));
        ASSERT_EQ(notifier.messages.size(), 1);
        const QString message = notifier.messages.first();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path()))) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(aside))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        EXPECT_TRUE(message.contains(u"新しい履歴を始めます")) << message.toStdString();

        // The new file records as a new one does.
        HistoryRecorder recorder(history, notifier);
        recorder.answered(event(3, AnswerResult::Correct, "あ", 10, 20, 15));
        // An id of 1 shows that the table is new and empty; the 300 earlier answers are not in it.
        EXPECT_EQ(recorder.lastAnswerId(), 1);
        EXPECT_EQ(notifier.messages.size(), 1);
    }
}

// Here the file is not damaged but cannot be used, so it must be neither moved nor altered. The
// recorder is still built on the database that failed to open, and has to drop the answer without
// adding a second message.
TEST_F(HistoryTest, AFileItCannotUseAsItsOwnIsLeftAloneAndNothingRecorded)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &path)> prepare;
        const char *reason;
    };
    const Case cases[] = {
        {"from a newer program",
         [](const QString &path) {
             PlainConnection newer(path, "newer");
             newer.rows("PRAGMA user_version = 99");
         },
         "新しい形式"},
        {"a folder of that name", [](const QString &path) { QDir().mkdir(path); }, "フォルダー"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::remove() does not delete a folder, so the folder case has to stay last, or the
        // next one would find the folder still in place.
        QFile::remove(path());
        c.prepare(path());
        const QByteArray before = readBytes(path());
        notifier.messages.clear();
        {
            HistoryDatabase history(path());
            EXPECT_FALSE(history.openForRecording(notifier));
            HistoryRecorder recorder(history, notifier);
            recorder.answered(event(3, AnswerResult::Correct, "あ", 10, 20, 15));
            EXPECT_FALSE(recorder.recording());
            EXPECT_FALSE(recorder.lastAnswerId());
        }
        EXPECT_TRUE(asideFiles().isEmpty());
        // Covers the version number too: had the file from the newer program been marked with this
        // program's version, its bytes would differ.
        EXPECT_EQ(readBytes(path()), before);
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages.first().contains(QString::fromUtf8(c.reason)));
        EXPECT_TRUE(notifier.messages.first().contains(u"履歴に残しません"));
    }
}

// Checks the stored form of each value through a second connection that stays open beside the
// recorder, which WAL mode allows while another connection writes.
TEST_F(HistoryTest, EachAnswerIsCommittedWithEveryValueAsGiven)
{
    HistoryDatabase history(path());
    ASSERT_TRUE(history.openForRecording(notifier));
    HistoryRecorder recorder(history, notifier);
    PlainConnection reader(path(), "reader");
    const auto committed = [&] { return reader.value("SELECT count(*) FROM answer"); };

    recorder.drillStarted(DrillRecord{QDateTime(QDate(2024, 5, 1), QTime(9, 0)), Mode::LowerPhrase,
                                      QuestionLength::Kimariji, 7, QStringLiteral("一字決まり")});
    AnswerEvent first = event(12, AnswerResult::Correct, "わがころも", 153, 99999, 50076);
    first.firstKeyTicks = 41;
    recorder.answered(first);
    // Another connection sees it at once: the transaction has committed.
    EXPECT_EQ(committed(), "1");
    // Typed text is free input, so this one contains a quote and a statement. It must come back
    // unchanged, and the table must still be there for the count that follows.
    recorder.answered(
        event(12, AnswerResult::Wrong, "'); DROP TABLE answer; --", 200, 50076, 60091.2));
    // A pass has nothing typed, and its null QString must be stored as empty text. The expected
    // row shows it as nothing between two bars, where a null column reads NULL.
    recorder.answered(event(40, AnswerResult::Pass, QString(), 75, 300, 300));
    EXPECT_EQ(committed(), "3");
    recorder.drillStarted(DrillRecord{QDateTime(QDate(2024, 5, 2), QTime(21, 30)),
                                      Mode::UpperPhrase, QuestionLength::Full, 5,
                                      QStringLiteral("全札")});
    recorder.answered(event(99, AnswerResult::Otetsuki, "ひ", 5, 80, 96));
    EXPECT_EQ(recorder.lastAnswerId(), 4);
    EXPECT_TRUE(notifier.messages.isEmpty());

    // The numbers for mode and question length are part of the file format: LowerPhrase is 1 and
    // UpperPhrase 0, Kimariji is 3 and Full 0. Renumbering them would change the meaning of files
    // already written.
    EXPECT_EQ(reader.rows("SELECT * FROM drill"),
              QStringList({"1|2024-05-01T09:00:00.000|1|3|7|一字決まり",
                           "2|2024-05-02T21:30:00.000|0|0|5|全札"}));
    EXPECT_EQ(
        reader.rows("SELECT drill, poem, typed, result, ticks, first_key_ticks,"
                    " reaction_ticks, weight_before, weight_after FROM answer"),
        QStringList({"1|12|わがころも|correct|153|41|NULL|99999|50076",
                     "1|12|'); DROP TABLE answer; --|wrong|200|NULL|NULL|50076|60091.2",
                     "1|40||pass|75|NULL|NULL|300|300", "2|99|ひ|otetsuki|5|NULL|NULL|80|96"}));
    // The time of day of each answer is now's, to the millisecond.
    const QDateTime answered = QDateTime::fromString(
        reader.value("SELECT answered FROM answer WHERE id = 4"), Qt::ISODateWithMs);
    // Absolute, so a difference either way counts, with a minute's room for a slow machine.
    EXPECT_LT(qAbs(answered.secsTo(QDateTime::currentDateTime())), 60);
}

// Answers that meet a locked file are kept waiting together with the drill they belong to. They
// are written by the next answered() that finds the file free, ahead of its own answer.
TEST_F(HistoryTest, AFileHeldByAnotherProgramIsSaidOnceAndItsAnswersGoInLaterInOrder)
{
    // A timeout of 0 makes a write to a locked file fail at once instead of holding up the test.
    HistoryDatabase history(path(), 0);
    ASSERT_TRUE(history.openForRecording(notifier));
    HistoryRecorder recorder(history, notifier);
    recorder.answered(event(1, AnswerResult::Correct, "あ", 10, 20, 15));
    const QDateTime heldFrom = QDateTime::currentDateTime();
    {
        // Another connection holds the write lock, past the busy timeout.
        PlainConnection other(path(), "other");
        other.rows("PRAGMA busy_timeout = 0");
        ASSERT_TRUE(other.db().transaction());
        // transaction() alone only begins; SQLite takes the write lock at the first write, so this
        // row is what actually holds the file. The rollback below takes it out again.
        other.rows("INSERT INTO drill VALUES (99, 'x', 0, 0, 5, 'x')");
        recorder.answered(event(2, AnswerResult::Correct, "い", 10, 20, 15));
        recorder.drillStarted(startedNow());
        recorder.answered(event(3, AnswerResult::Wrong, "う", 10, 20, 15));
        // Counts the two answers and not the drill started between them. The last id stays at 1
        // because nothing after the first answer has been committed.
        EXPECT_EQ(recorder.waitingCount(), 2);
        EXPECT_EQ(recorder.lastAnswerId(), 1);
        other.db().rollback();
    }
    // Puts a measurable gap between the answer given under the lock and the one that brings it
    // into the file, so that the stored times can tell the two moments apart.
    QThread::msleep(20);
    recorder.answered(event(4, AnswerResult::Correct, "え", 10, 20, 15));
    EXPECT_TRUE(recorder.recording());
    EXPECT_EQ(recorder.waitingCount(), 0);
    EXPECT_EQ(recorder.lastAnswerId(), 4);
    ASSERT_EQ(notifier.messages.size(), 1) << notifier.messages.join(u'\n').toStdString();
    // The message must have been given as a passing one, since recording goes on afterwards.
    EXPECT_EQ(notifier.passing, notifier.messages);
    EXPECT_TRUE(notifier.messages.first().contains(u"ほかのプログラムが使っている"));
    EXPECT_TRUE(notifier.messages.first().contains(QDir::toNativeSeparators(path())));

    // Each answer in its own drill, with the time it was given, not the time it went in.
    PlainConnection reader(path());
    // Answer 2 belongs to drill 1 although another drill had begun by the time it was written;
    // answers 3 and 4 belong to drill 2. No drill was started before the first answer, so the
    // recorder made drill 1 itself.
    EXPECT_EQ(reader.rows("SELECT id, drill, poem FROM answer ORDER BY id"),
              QStringList({"1|1|1", "2|1|2", "3|2|3", "4|2|4"}));
    const QDateTime second = QDateTime::fromString(
        reader.value("SELECT answered FROM answer WHERE id = 3"), Qt::ISODateWithMs);
    const QDateTime fourth = QDateTime::fromString(
        reader.value("SELECT answered FROM answer WHERE id = 4"), Qt::ISODateWithMs);
    // Row 3 must be at least the 20 ms sleep older than row 4. Had it been stamped when written,
    // the two times would nearly coincide.
    EXPECT_LE(second, fourth.addMSecs(-20));
    // The other bound: not earlier than the moment just before the lock was taken, with a
    // millisecond of slack.
    EXPECT_GE(second, heldFrom.addMSecs(-1));
}

TEST_F(HistoryTest, AWriteThatFailsIsSaidOnceAndTheDrillGoesOn)
{
    HistoryDatabase history(path(), 0);
    ASSERT_TRUE(history.openForRecording(notifier));
    HistoryRecorder recorder(history, notifier);
    recorder.answered(event(1, AnswerResult::Correct, "あ", 10, 20, 15));
    {
        // Another program takes the table away: no later write can succeed.
        PlainConnection other(path(), "other");
        other.rows("DROP TABLE answer");
    }
    recorder.answered(event(2, AnswerResult::Correct, "い", 10, 20, 15));
    recorder.answered(event(3, AnswerResult::Correct, "う", 10, 20, 15));
    // Unlike a locked file, this failure ends the recording. The second failed answer adds no
    // message, and the last id stays that of the one answer that went in.
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(recorder.lastAnswerId(), 1);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages.first().contains(u"書き込めませんでした"));
    EXPECT_TRUE(notifier.messages.first().contains(QDir::toNativeSeparators(path())));
}

TEST_F(HistoryTest, TheRecordingOnItsOwnThreadNeverWaitsForAHeldFile)
{
    // While another program holds the file, a recording that wrote on the caller's thread would
    // wait out the busy timeout in answered() and then give up; this one goes on, and the answer
    // goes in once the file is free.
    writeSomeHistory(path(), notifier);
    notifier.messages.clear();
    PlainConnection other(path(), "other");
    other.rows("PRAGMA busy_timeout = 0");
    ASSERT_TRUE(other.db().transaction());
    other.rows("INSERT INTO drill VALUES (99, 'x', 0, 0, 5, 'x')");
    // Read on the connection that holds the lock. Its uncommitted row is in drill, so the count of
    // answers is not affected.
    const QString before = other.value("SELECT count(*) FROM answer");
    {
        BackgroundRecording recording(path(), notifier, 30000);
        recording.drillStarted(startedNow());
        // The lock is released by this same thread on the next line, so if either call waited for
        // the file, nothing could free it and the full 30 seconds would pass.
        recording.answered(event(42, AnswerResult::Correct, "あ", 10, 20, 15));
        other.db().rollback();
        // Has to follow the rollback: waiting for the queue while still holding the lock would
        // block on a write that this thread itself prevents.
        recording.waitForQueue();
    }
    PlainConnection reader(path(), "reader");
    EXPECT_EQ(reader.value("SELECT poem FROM answer ORDER BY id DESC LIMIT 1"), "42");
    EXPECT_EQ(reader.value("SELECT count(*) FROM answer").toInt(), before.toInt() + 1);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
}

TEST_F(HistoryTest, TheRecordingsMessagesComeOnTheThreadThatMadeIt)
{
    // A folder in place of the file makes the opening fail, which is a sure way to get a message.
    ASSERT_TRUE(QDir(dir.path()).mkdir("history.sqlite"));
    {
        BackgroundRecording recording(path(), notifier);
        recording.answered(event(1, AnswerResult::Correct, "あ", 10, 20, 15));
        recording.waitForQueue();
        // The queue is finished, so the failure has already happened, yet nothing has arrived: the
        // message waits for the event loop of the thread that made the recording.
        EXPECT_TRUE(notifier.messages.isEmpty()) << "said on the recording's thread";
        // Delivers the waiting message on this thread, while the recording still exists.
        QCoreApplication::processEvents();
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages.first().contains(QDir::toNativeSeparators(path())));
    }
}

TEST(HistoryResults, EachResultHasOneStoredKeyAndOneLabel)
{
    const struct
    {
        AnswerResult result;
        // This is the text stored in the result column, so changing a key would leave existing
        // rows unreadable. The label is only shown and may change freely.
        const char16_t *key;
        const char16_t *label;
    } cases[] = {
        {AnswerResult::Correct, u"correct", u"正解"},
        {AnswerResult::Wrong, u"wrong", u"不正解"},
        {AnswerResult::Pass, u"pass", u"パス"},
        {AnswerResult::Otetsuki, u"otetsuki", u"お手つき"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(answerResultKey(c.result), QString::fromUtf16(c.key));
        EXPECT_EQ(answerResultFromKey(QString::fromUtf16(c.key)), c.result);
        EXPECT_EQ(answerResultLabel(c.result), QString::fromUtf16(c.label));
    }
    // Keys are matched by exact case, and an unknown one gives no result rather than a default.
    EXPECT_EQ(answerResultFromKey(u"Correct"), std::nullopt);
    EXPECT_EQ(answerResultFromKey(u""), std::nullopt);
}

TEST(HistoryFigures, TheMedianIsTheMiddleOrTheMeanOfTheTwoMiddleOnes)
{
    struct Case
    {
        QList<qint64> ticks;
        std::optional<double> median;
    };
    // The inputs are deliberately unsorted. For {10, 1, 3, 2} the order is 1, 2, 3, 10 and the
    // median (2 + 3) / 2 = 2.5. For {7, 7, 7, 1} equal values are kept, giving (7 + 7) / 2 = 7. An
    // empty list has no median, which is different from 0.
    const Case cases[] = {
        {{}, std::nullopt}, {{5}, 5.0},           {{3, 1}, 2.0},
        {{4, 1, 3}, 3.0},   {{10, 1, 3, 2}, 2.5}, {{7, 7, 7, 1}, 7.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ticks.size());
        EXPECT_EQ(median(c.ticks), c.median);
    }
}

class FixtureHistory : public HistoryTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the check of the folder has to be
        // called by hand.
        HistoryTest::SetUp();
        ASSERT_TRUE(writeFixtureHistory(path()));
        HistoryDatabase reading(path());
        QString reason;
        ASSERT_TRUE(reading.openForReading(&reason));
        std::optional<AnswerFacts> read = readAnswerFacts(reading.database(), &reason);
        ASSERT_TRUE(read) << reason.toStdString();
        facts = *read;
    }
    // A copy in memory, taken before the test body runs. A test that changes the file afterwards
    // has to read it again to see the change.
    AnswerFacts facts;
};

TEST_F(FixtureHistory, EachPoemHasItsLastWeightTheMediansOfItsCorrectAnswersAndItsOtetsuki)
{
    const QList<PoemFigures> figures = poemFigures(facts);
    // One entry for each poem, played or not, so that a poem's number can be used directly as the
    // index.
    ASSERT_EQ(figures.size(), poemCount);
    struct Case
    {
        int poem;
        int answers;
        int correct;
        std::optional<double> weight;
        std::optional<double> median;
        std::optional<double> reaction;
        int otetsuki;
    };
    // Only correct answers enter the medians. Poem 0 has reactions 20 and 40, giving 30; with the
    // wrong answer's 10 the median would be 20. Poem 1 has times 200 and 400, giving 300.
    const Case cases[] = {
        {0, 4, 3, 165, 100, 30, 0},                    // 60, 100, 300; reactions 40, 20, not 10
        {1, 3, 2, 300, 300, 80, 0},                    // 200 and 400 across both modes
        {2, 1, 0, 120, std::nullopt, std::nullopt, 1}, // an お手つき only
        {6, 1, 1, 40, 80, std::nullopt, 0},            // answered without the reading pace
        {3, 0, 0, std::nullopt, std::nullopt, std::nullopt, 0}, // never played
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.poem);
        EXPECT_EQ(figures[c.poem].answers, c.answers);
        EXPECT_EQ(figures[c.poem].correct, c.correct);
        EXPECT_EQ(figures[c.poem].weight, c.weight);
        EXPECT_EQ(figures[c.poem].medianTicks, c.median);
        EXPECT_EQ(figures[c.poem].medianReactionTicks, c.reaction);
        EXPECT_EQ(figures[c.poem].otetsuki, c.otetsuki);
    }
}

TEST_F(FixtureHistory, EachDayOfAModeHasItsMediansShareCorrectAndOtetsuki)
{
    struct Case
    {
        Mode mode;
        QDate day;
        int answers;
        int correct;
        std::optional<double> median;
        std::optional<double> reaction;
        int otetsuki;
    };
    // Day 1's reactions are 40 and 70; the wrong answer's 10 would make the median 40.
    const Case cases[] = {
        {Mode::UpperPhrase, QDate(2024, 5, 1), 4, 3, 200, 55, 0}, // 100, 200, 300; 23:59 is day 1
        {Mode::UpperPhrase, QDate(2024, 5, 2), 3, 2, 70, 20, 0},  // 60, 80; the pass is asked
        {Mode::LowerPhrase, QDate(2024, 5, 2), 2, 1, 400, 90, 1},
    };
    QList<DayFigures> upper = dailyProgress(facts, Mode::UpperPhrase);
    QList<DayFigures> lower = dailyProgress(facts, Mode::LowerPhrase);
    // A day without answers in a mode has no entry: the lower-phrase list holds only the second
    // day. These sizes also ensure that takeFirst() below is not called on an empty list.
    ASSERT_EQ(upper.size(), 2);
    ASSERT_EQ(lower.size(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        QList<DayFigures> &days = c.mode == Mode::UpperPhrase ? upper : lower;
        // Takes the days off the front, so the cases of a mode must stand in date order.
        const DayFigures day = days.takeFirst();
        EXPECT_EQ(day.day, c.day);
        EXPECT_EQ(day.answers, c.answers);
        EXPECT_EQ(day.correct, c.correct);
        EXPECT_EQ(day.medianTicks, c.median);
        EXPECT_EQ(day.medianReactionTicks, c.reaction);
        EXPECT_EQ(day.otetsuki, c.otetsuki);
    }
    // Computed anew because the loop has emptied its list. The share is a fraction, here 2 correct
    // of 3 answers, and not a percentage.
    EXPECT_DOUBLE_EQ(dailyProgress(facts, Mode::UpperPhrase)[1].shareCorrect(), 2.0 / 3);
}

TEST_F(FixtureHistory, EachKimarijiLengthHasItsFiguresInTheChosenMode)
{
    // Poems 6, 2 and 5 are changed from three characters to one, two and two. That leaves 97 poems
    // in the group of three, the number expected below.
    QStringList kimariji(poemCount, QStringLiteral("あいう"));
    kimariji[6] = QStringLiteral("む");
    kimariji[2] = QStringLiteral("あし");
    kimariji[5] = QStringLiteral("あ　さ"); // spaces are not counted
    const QStringList groups = kimarijiLengthGroups(kimariji);
    EXPECT_EQ(groups[6], "一字決まり");
    EXPECT_EQ(groups[5], "二字決まり");

    struct Case
    {
        Mode mode;
        int group; // index in kimarijiLengthNames()
        int poems;
        int answers;
        int correct;
        std::optional<double> median;
        std::optional<double> reaction;
        int otetsuki;
    };
    // The upper-phrase mode has seven answers. One is poem 6's, in group 0, which leaves six for
    // group 2, with the median (100 + 200) / 2 = 150. The number of poems in a group does not
    // depend on whether they were played.
    const Case cases[] = {
        {Mode::UpperPhrase, 0, 1, 1, 1, 80, std::nullopt, 0},
        {Mode::UpperPhrase, 1, 2, 0, 0, std::nullopt, std::nullopt, 0},
        {Mode::UpperPhrase, 2, 97, 6, 4, 150, 40, 0}, // 60, 100, 200, 300; reactions 20, 40, 70
        {Mode::LowerPhrase, 1, 2, 1, 0, std::nullopt, std::nullopt, 1},
        {Mode::LowerPhrase, 2, 97, 1, 1, 400, 90, 0},
        {Mode::LowerPhrase, 5, 0, 0, 0, std::nullopt, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group);
        const QList<GroupFigures> figures =
            groupFigures(facts, c.mode, groups, kimarijiLengthNames());
        // One entry for each name, in the order of the names, so a group without poems still
        // appears, with zeros.
        ASSERT_EQ(figures.size(), 6);
        const GroupFigures &g = figures[c.group];
        EXPECT_EQ(g.name, kimarijiLengthNames()[c.group]);
        EXPECT_EQ(g.poems, c.poems);
        EXPECT_EQ(g.answers, c.answers);
        EXPECT_EQ(g.correct, c.correct);
        EXPECT_EQ(g.medianTicks, c.median);
        EXPECT_EQ(g.medianReactionTicks, c.reaction);
        EXPECT_EQ(g.otetsuki, c.otetsuki);
    }
}

TEST_F(FixtureHistory, APoemsHistoryListsEveryAnswerAndItsLastCorrectTimes)
{
    HistoryDatabase reading(path());
    QString reason;
    ASSERT_TRUE(reading.openForReading(&reason));
    const std::optional<QList<PoemAnswer>> answers =
        readPoemAnswers(reading.database(), 1, &reason);
    ASSERT_TRUE(answers) << reason.toStdString();
    ASSERT_EQ(answers->size(), 3);
    EXPECT_EQ(answers->at(0).answered, QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59, 999)));
    EXPECT_EQ(answers->at(1).result, AnswerResult::Pass);
    EXPECT_EQ(answers->at(2).mode, Mode::LowerPhrase);
    EXPECT_EQ(answers->at(2).ticks, 400);
    EXPECT_EQ(answers->at(0).reactionTicks, 70);
    EXPECT_EQ(answers->at(1).reactionTicks, std::nullopt);

    const std::optional<QList<PoemAnswer>> poem0 = readPoemAnswers(reading.database(), 0, &reason);
    ASSERT_TRUE(poem0);
    // Oldest first, with the wrong answer left out. With a limit of 2 the latest two are kept,
    // still oldest first: 300, then 60.
    EXPECT_EQ(lastCorrectTimes(*poem0), QList<qint64>({100, 300, 60}));
    EXPECT_EQ(lastCorrectTimes(*poem0, 2), QList<qint64>({300, 60}));
}

TEST_F(FixtureHistory, EachResetFallsAmongTheAnswersKeptWhateverIsLeftOut)
{
    // Answer 3 spoiled: the answers kept before a mark are counted, never the rows.
    {
        PlainConnection plain(path());
        ASSERT_EQ(plain.rows("UPDATE answer SET answered = '' WHERE id = 3"), QStringList());
    }
    HistoryDatabase reading(path());
    QString reason;
    ASSERT_TRUE(reading.openForReading(&reason));
    // Before the first answer, after the spoiled one, two in the same place, after the last,
    // past every answer.
    const QList<qint64> marks{0, 3, 5, 5, 9, 20};
    const std::optional<AnswerFacts> read = readAnswerFacts(reading.database(), &reason, marks);
    ASSERT_TRUE(read) << reason.toStdString();
    // Nine answers, with number 3 left out. Up to mark 3 only answers 1 and 2 are kept, giving 2;
    // up to 5 also 4 and 5, giving 4; mark 9 and the one beyond it both give 8. Counting rows
    // would give 3, 5 and 9.
    EXPECT_EQ(read->answersUpTo, QList<qsizetype>({0, 2, 4, 4, 8, 8}));
    // Without marks there is nothing to place, so the list stays empty.
    EXPECT_TRUE(readAnswerFacts(reading.database(), &reason)->answersUpTo.isEmpty());
}

TEST_F(FixtureHistory, ARowThatIsNotAsWrittenIsCountedAndLeftOutOfEveryFigure)
{
    // Each case spoils answer 3 (poem 0, a wrong answer of day 1) in a way a damaged,
    // hand-edited or newer file could.
    struct Case
    {
        const char *name;
        const char *change;
    };
    // The first case also moves the row to poem 5, which has no answers in the fixture. If the bad
    // date were let through, poem 5 would show an answer, and the check below expects none.
    const Case cases[] = {
        {"negative year", "answered = '-001' || substr(answered, 5), poem = 5"},
        {"year zero", "answered = '0000' || substr(answered, 5)"},
        {"month 13", "answered = '2024-13-01T10:02:00.000'"},
        {"day 32", "answered = '2024-05-32T10:02:00.000'"},
        {"empty date", "answered = ''"},
        {"poem 100", "poem = 100"},
        {"poem -1", "poem = -1"},
        {"unknown result", "result = 'skipped'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, since the change stays in the file and would add to the
        // next one.
        ASSERT_TRUE(QFile::remove(path()));
        ASSERT_TRUE(writeFixtureHistory(path()));
        {
            PlainConnection plain(path());
            // A file from elsewhere need not keep the program's own checks on its columns.
            plain.rows(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
            ASSERT_EQ(plain.rows(QStringLiteral("UPDATE answer SET %1 WHERE id = 3")
                                     .arg(QString::fromLatin1(c.change))),
                      QStringList());
        }
        HistoryDatabase reading(path());
        QString reason;
        ASSERT_TRUE(reading.openForReading(&reason));
        const std::optional<AnswerFacts> read = readAnswerFacts(reading.database(), &reason);
        ASSERT_TRUE(read) << reason.toStdString();
        EXPECT_EQ(read->skippedRows, 1);
        // Nine rows less the spoiled one. Poem 0 falls from four answers to three, all correct,
        // because the row left out was its wrong one.
        EXPECT_EQ(read->answers.size(), 8);
        const QList<PoemFigures> figures = poemFigures(*read);
        EXPECT_EQ(figures[0].answers, 3);
        EXPECT_EQ(figures[0].correct, 3);
        EXPECT_EQ(figures[5].answers, 0);
        EXPECT_EQ(figures[2].otetsuki, 1);
        const std::optional<QList<PoemAnswer>> poem0 =
            readPoemAnswers(reading.database(), 0, &reason);
        ASSERT_TRUE(poem0);
        // Reading a single poem must leave the spoiled row out as well, so at most poem 0's other
        // three answers come back.
        EXPECT_LE(poem0->size(), 3);
    }
}

TEST(HistoryFigures, FactsNamingNoPoemOfTheHundredCountNowhere)
{
    // Facts handed in from elsewhere than the reader are bounded as well.
    AnswerFacts facts;
    // Values just below and just above the valid range, the largest a qint16 can hold, and one
    // valid poem. Used as an index unchecked, the first three would reach outside the list of
    // figures.
    for (const qint16 poem : {qint16(-1), qint16(100), qint16(32767), qint16(4)})
        facts.answers.append(AnswerFact{poem, Mode::UpperPhrase, AnswerResult::Correct, 1, 10, {}});
    const QList<PoemFigures> figures = poemFigures(facts);
    int answers = 0;
    for (const PoemFigures &f : figures)
        answers += f.answers;
    EXPECT_EQ(answers, 1);
    // All poems share one group, so the total would be 4 if the facts with impossible numbers were
    // counted.
    const QStringList groupOfPoem(poemCount, QStringLiteral("a"));
    const QList<GroupFigures> groups =
        groupFigures(facts, Mode::UpperPhrase, groupOfPoem, {QStringLiteral("a")});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].answers, 1);
}

} // namespace
