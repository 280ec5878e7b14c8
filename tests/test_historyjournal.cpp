// SPDX-License-Identifier: GPL-3.0-or-later
// The history when it cannot take an answer: held by another program at a drill's start and at
// the close, deleted or replaced while the program runs, on a disk that fills. What cannot be
// written waits in memory and in the file beside the history, and the next start writes it once.

#include "drill/match/kimarijirunresults.h"
#include "drill/session/session.h"
#include "history/backgroundrecording.h"
#include "history/historydatabase.h"
#include "history/historyjournal.h"
#include "history/historyrecorder.h"
#include "history/historyschema.h"

#include "coreapplication.h"
#include "drillfakes.h"
#include "filebytes.h"
#include "historyfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Locks, deletes, fills up or corrupts a history file while answers are being recorded, then reads
// the file back over a separate connection to see what arrived. Some tests call HistoryRecorder
// directly, so that the count of waiting items can be checked after a call; others go through
// BackgroundRecording, whose work runs on its own thread and needs waitForQueue() before the file
// is read and processEvents() before the notifier's messages are counted. Scopes carry much of the
// meaning: whether a recording is destroyed before or after the Holder decides whether its close
// meets a locked file. Constructing another recording on the same path stands for the next start
// of the program.
AnswerEvent answer(int poem, AnswerResult result = AnswerResult::Correct, qint64 ticks = 150)
{
    return AnswerEvent{poem, result, QStringLiteral("こたえ%1").arg(poem), ticks, 20, std::nullopt,
                       100,  90};
}

// A session as it looks at its start: the tests that end it fill in the answers and the end time
// themselves, since those are what a session's completion adds to its row.
Session passSession()
{
    Session s;
    s.started = QDateTime::currentDateTime();
    s.kind = SessionKind::Pass;
    s.setKey = QStringLiteral("");
    s.setName = QStringLiteral("全札");
    s.planned = 11;
    return s;
}

// Another program's write transaction on the history, as `sqlite3` holds one after BEGIN.
class Holder
{
public:
    // BEGIN alone takes no write lock in SQLite; the insert does, and the lock then lasts until
    // the rollback. The zero timeout makes this connection fail at once instead of waiting if the
    // file is already locked.
    explicit Holder(const QString &path) : m_plain(path, QStringLiteral("holder"))
    {
        m_plain.rows("PRAGMA busy_timeout = 0");
        m_plain.db().transaction();
        // No columns are named, so the six values must match the drill table both at the current
        // schema version and at the one before, which one test also holds. If the insert failed,
        // nothing would be locked. The row is rolled back and so never shows in a count.
        m_plain.rows("INSERT INTO drill VALUES (9999, 'x', 0, 0, 5, 'x')");
    }
    ~Holder() { release(); }
    // The flag lets this be called early and again from the destructor without a second rollback.
    // The destructor's body runs before m_plain is destroyed, so the connection is still open for
    // the rollback.
    void release()
    {
        if (m_held)
            m_plain.db().rollback();
        m_held = false;
    }

private:
    PlainConnection m_plain;
    bool m_held{true};
};

class HistoryJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The file exists and is at the current version before anything holds it.
        HistoryDatabase history(path());
        // This connection is local to the set-up and is closed before the test's body opens its
        // own. A fatal failure here keeps the body from running at all.
        ASSERT_TRUE(history.openForRecording(notifier));
    }
    QString path() const { return historyFilePath(dir.path()); }
    QString journal() const { return journalPath(path()); }
    // A new connection for each query sees only what has been committed, so a Holder's pending row
    // stays invisible even while the lock is held. Columns come back joined by '|' and a null as
    // the text NULL.
    QStringList rows(const QString &sql)
    {
        PlainConnection reader(path(), QStringLiteral("reader"));
        return reader.rows(sql);
    }

    QTemporaryDir dir;
    FakeNotifier notifier;
};

TEST_F(HistoryJournalTest, AHeldHistoryAtTheCloseLosesNothingAndTheNextStartWritesItOnce)
{
    QElapsedTimer closing;
    {
        // Declared outside the recording's scope, so the lock is still held while the recording's
        // destructor runs.
        Holder holder(path());
        {
            BackgroundRecording recording(path(), notifier);
            recording.waitForQueue();
            Session session = passSession();
            recording.sessionStarted(session);
            recording.drillStarted(DrillRecord{session.started});
            for (int poem = 0; poem < 11; ++poem) {
                recording.answered(answer(poem));
                session.answers.append(answer(poem));
            }
            session.ended = QDateTime::currentDateTime();
            session.finished = true;
            recording.sessionEnded(session);
            // Started as the scope's last statement, so the time measured is that of closing the
            // recording, including whatever the session's calls have left in its queue.
            closing.start();
        }
        // Not one busy timeout per answer: the close tries once and leaves the rest.
        EXPECT_LT(closing.elapsed(), 1000);
        EXPECT_EQ(rows("SELECT count(*) FROM answer"), QStringList{"0"});
        ASSERT_TRUE(QFile::exists(journal()));
    }
    // Messages from the first recording's thread may still be queued for this one. They are
    // delivered now and then dropped, so that the count at the end holds only what the later
    // starts say.
    QCoreApplication::processEvents();
    notifier.messages.clear();

    // The first start writes the waiting items and the second must find nothing left to write. The
    // same expectations in both rounds show that a further start neither repeats a row nor says
    // anything more.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        {
            BackgroundRecording recording(path(), notifier);
            recording.waitForQueue();
            QCoreApplication::processEvents(); // what the recording's thread said
        }
        EXPECT_FALSE(QFile::exists(journal()));
        // Every answer once, in its order, in one drill, with its session's row complete.
        EXPECT_EQ(rows("SELECT count(*), count(DISTINCT drill), min(poem), max(poem) FROM answer"),
                  QStringList{"11|1|0|10"});
        EXPECT_EQ(rows("SELECT group_concat(poem) FROM (SELECT poem FROM answer ORDER BY id)"),
                  QStringList{"0,1,2,3,4,5,6,7,8,9,10"});
        // The eleven answers all default to Correct, so asked and correct are both 11. They can
        // only be filled in if the session's end waited along with its answers.
        EXPECT_EQ(rows("SELECT kind, planned, finished, asked, correct, ended IS NOT NULL"
                       " FROM session"),
                  QStringList{"pass|11|1|11|11|1"});
    }
    // Said once, at the start that wrote them, and never again.
    ASSERT_EQ(notifier.messages.size(), 1) << notifier.messages.join(u'\n').toStdString();
    // The message counts answers only: the session's start and end waited too, but the number
    // stays 11.
    EXPECT_TRUE(notifier.messages.first().contains(u"書き込めなかった答え 11 件"));
    EXPECT_TRUE(notifier.messages.first().contains(QDir::toNativeSeparators(path())));
}

TEST_F(HistoryJournalTest, ADrillStartedWhileTheFileIsHeldKeepsItsSessionRow)
{
    HistoryDatabase history(path(), 0);
    ASSERT_TRUE(history.openForRecording(notifier));
    HistoryRecorder recorder(history, notifier);
    Session session = passSession();
    {
        Holder holder(path());
        recorder.sessionStarted(session);
        recorder.answered(answer(3));
        // The session's start and the answer each count as one waiting item.
        EXPECT_EQ(recorder.waitingCount(), 2);
    }
    // With the lock gone, the next answer is what brings the waiting items in. They must go in
    // ahead of it, or the rows would read 4, 3 by id instead of 3, 4.
    recorder.answered(answer(4));
    session.answers = {answer(3), answer(4)};
    session.ended = QDateTime::currentDateTime();
    recorder.sessionEnded(session);
    EXPECT_EQ(recorder.waitingCount(), 0);
    EXPECT_EQ(rows("SELECT kind, asked, ended IS NOT NULL FROM session"), QStringList{"pass|2|1"});
    EXPECT_EQ(rows("SELECT poem FROM answer ORDER BY id"), QStringList({"3", "4"}));
    EXPECT_FALSE(QFile::exists(journal()));
}

TEST_F(HistoryJournalTest, ASessionStartedBeforeTheHoldIsCompletedByTheNextStart)
{
    Session session = passSession();
    {
        // Empty at first and declared outside the recording's scope: the lock can be taken halfway
        // through the session, yet outlasts the recording's close.
        std::optional<Holder> holder;
        {
            BackgroundRecording recording(path(), notifier);
            recording.sessionStarted(session);
            recording.answered(answer(1));
            // The session's row and the first answer must be committed before the lock is taken.
            // Without this wait they might still be in the queue, and the test would become one of
            // a session started under the hold.
            recording.waitForQueue();
            holder.emplace(path());
            recording.answered(answer(2));
            session.answers = {answer(1), answer(2)};
            session.ended = QDateTime::currentDateTime();
            recording.sessionEnded(session);
        }
        // The row written at the start is there, but its totals are still null because the
        // session's end could not be written.
        EXPECT_EQ(rows("SELECT asked FROM session"), QStringList{"NULL"});
    }
    {
        BackgroundRecording recording(path(), notifier);
        recording.waitForQueue();
    }
    // A count of 1 shows that the waiting end completed the row already in the file instead of
    // adding a second one; asked is 2 because it covers the answer from before the hold and the
    // one given during it.
    EXPECT_EQ(rows("SELECT count(*), asked, ended IS NOT NULL FROM session"), QStringList{"1|2|1"});
    EXPECT_EQ(rows("SELECT poem FROM answer ORDER BY id"), QStringList({"1", "2"}));
}

TEST_F(HistoryJournalTest, AKimarijiRunEndedWhileTheFileIsHeldGoesInAtTheNextStart)
{
    KimarijiRunResults run;
    // Doubles of this size lie 128 apart, so this odd number would come back changed if the
    // journal passed it through one.
    run.seed = 987654321987654321ULL; // more digits than a double keeps
    run.level = ChangeAnswerLevel::Count;
    run.cards = 100;
    run.reads = 6;
    run.asked = 2;
    run.caught = 1;
    run.mistaken = 1;
    run.ticks = 321;
    const QDateTime started = QDateTime::currentDateTime().addSecs(-30);
    {
        // The recording is declared after the holder and so destroyed before it: the close still
        // finds the file locked and has to leave the run in the journal.
        Holder holder(path());
        BackgroundRecording recording(path(), notifier);
        recording.kimarijiRunEnded(started, run);
    }
    EXPECT_EQ(rows("SELECT count(*) FROM session"), QStringList{"0"});
    for (int start = 0; start < 2; ++start) {
        {
            BackgroundRecording recording(path(), notifier);
            recording.waitForQueue();
        }
        // The run's names differ from the columns': 100 cards become planned, 6 reads become
        // asked, and the 2 questions asked become changes. Mixing up the two kinds of asked would
        // show here as 2 where 6 belongs.
        EXPECT_EQ(rows("SELECT kind, seed, level, planned, asked, changes, caught, mistaken,"
                       " total_ticks, finished FROM session"),
                  QStringList{"kimariji|987654321987654321|count|100|6|2|1|1|321|0"});
    }
    EXPECT_FALSE(QFile::exists(journal()));
}

TEST(HistoryJournalAtOpen, AFileHeldWhenItMustBeBroughtUpToDateIsNeitherSetAsideNorLost)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = historyFilePath(dir.path());
    {
        // A history of the version before, whose open must write the step to this version.
        PlainConnection old(path, QStringLiteral("old"));
        // The journal mode is kept in the file itself, so the history opened below finds it in WAL
        // mode already.
        old.rows("PRAGMA journal_mode = WAL");
        QString reason;
        ASSERT_TRUE(migrateHistory(old.db(), &reason, historySchemaVersion - 1))
            << reason.toStdString();
    }
    FakeNotifier notifier;
    HistoryDatabase history(path, 0);
    // Optional so that the recorder can be made while the file is held and still be in use after
    // the holder's scope has ended.
    std::optional<HistoryRecorder> recorder;
    {
        Holder holder(path);
        // The migration needs the write lock, so the open fails; busy() tells this apart from a
        // damaged file, which would be set aside. The recorder is still built on the unopened
        // database and must keep what it is given.
        EXPECT_FALSE(history.openForRecording(notifier));
        EXPECT_TRUE(history.busy());
        recorder.emplace(history, notifier);
        recorder->sessionStarted(passSession());
        recorder->answered(answer(1));
        recorder->answered(answer(2));
        EXPECT_EQ(recorder->waitingCount(), 3);
        EXPECT_TRUE(QFile::exists(journalPath(path)));
    }
    // This one call has to open the file, bring it up to the current version, write the three
    // waiting items and then its own answer.
    recorder->answered(answer(3));
    EXPECT_EQ(recorder->waitingCount(), 0);
    EXPECT_TRUE(recorder->recording());
    EXPECT_TRUE(QDir(dir.path()).entryList({"history.sqlite.damaged-*"}).isEmpty());
    EXPECT_FALSE(QFile::exists(journalPath(path)));
    ASSERT_EQ(notifier.messages.size(), 1) << notifier.messages.join(u'\n').toStdString();
    EXPECT_EQ(notifier.passing, notifier.messages);
    EXPECT_TRUE(notifier.messages.first().contains(u"ファイルが空いたときに書き込みます"));
    PlainConnection reader(path, QStringLiteral("reader"));
    EXPECT_EQ(reader.value("PRAGMA user_version"), QString::number(historySchemaVersion));
    EXPECT_EQ(reader.rows("SELECT poem FROM answer ORDER BY id"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(reader.rows("SELECT kind FROM session"), QStringList{"pass"});
}

TEST_F(HistoryJournalTest, AHistoryDeletedOrReplacedIsOpenedAnewAndSaidOnce)
{
#ifdef _WIN32
    GTEST_SKIP() << "a file open there can be neither deleted nor replaced";
#endif
    struct Case
    {
        const char *name;
        // Runs while the recorder still has the old file open, so the recorder has to notice by
        // itself that the path now leads elsewhere.
        std::function<void(const QString &path)> replace;
    };
    const Case cases[] = {
        {"deleted",
         [](const QString &path) {
             QFile::remove(path);
             QFile::remove(path + "-wal");
             QFile::remove(path + "-shm");
         }},
        {"replaced by an empty database",
         [](const QString &path) {
             // Built under another name and closed before the swap, so that the path changes from
             // one database to the other by a rename.
             const QString other = path + ".other";
             {
                 PlainConnection plain(other, QStringLiteral("other"));
                 plain.rows("CREATE TABLE unrelated (x)");
             }
             // The write-ahead files belong to the old database and must not be left beside the
             // new one. The old file has to go as well before the rename, because QFile::rename
             // does not overwrite.
             QFile::remove(path + "-wal");
             QFile::remove(path + "-shm");
             QFile::remove(path);
             QFile::rename(other, path);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the message of the first must not be counted in the
        // second.
        notifier.messages.clear();
        HistoryDatabase history(path(), 0);
        ASSERT_TRUE(history.openForRecording(notifier));
        HistoryRecorder recorder(history, notifier);
        recorder.sessionStarted(passSession());
        // This answer goes into the file about to be removed. The rows expected below therefore
        // begin with poem 2, and the drill it belonged to has to be made again in the new file.
        recorder.answered(answer(1));
        c.replace(path());
        recorder.answered(answer(2));
        recorder.answered(answer(3));
        EXPECT_TRUE(recorder.recording());
        EXPECT_EQ(recorder.waitingCount(), 0);
        ASSERT_EQ(notifier.messages.size(), 1) << notifier.messages.join(u'\n').toStdString();
        EXPECT_TRUE(notifier.messages.first().contains(u"置き換えられていました"));
        EXPECT_TRUE(notifier.messages.first().contains(QDir::toNativeSeparators(path())));
        // The new file has the whole schema, the answers given since, and their drill.
        EXPECT_EQ(rows("SELECT a.poem, d.drill_set FROM answer a JOIN drill d ON d.id = a.drill"
                       " ORDER BY a.id"),
                  QStringList({"2|全札", "3|全札"}));
        EXPECT_EQ(rows("PRAGMA user_version"), QStringList{QString::number(historySchemaVersion)});
    }
}

TEST_F(HistoryJournalTest, ADiskThatFillsKeepsTheAnswersAndTheyGoInOnceThereIsRoom)
{
    HistoryDatabase history(path(), 0);
    ASSERT_TRUE(history.openForRecording(notifier));
    HistoryRecorder recorder(history, notifier);
    recorder.answered(answer(0));
    // The file may grow no further: SQLite's "database or disk is full", as on a full disk.
    QSqlQuery limit(history.database());
    ASSERT_TRUE(limit.exec("PRAGMA page_count"));
    ASSERT_TRUE(limit.next());
    const int pages = limit.value(0).toInt();
    limit.finish();
    ASSERT_TRUE(limit.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    limit.finish();
    // Starts at 1 for the answer already recorded and goes up with each further one, while the
    // remainder by 100 keeps poem in range. If the loop gives 30 answers, the total is 1 + 30 + 5
    // + 1 = 37, the row count expected at the end.
    int given = 1;
    // Pages already in the file may have room left, so the first answers can still succeed; long
    // texts use it up sooner. The bound of 2000 ends the loop if the limit never takes hold.
    while (recorder.recording() && given < 2000)
        recorder.answered(AnswerEvent{given++ % 100, AnswerResult::Wrong, QString(200, u'あ'), 1,
                                      std::nullopt, std::nullopt, 1, 2});
    ASSERT_FALSE(recorder.recording());
    for (int more = 0; more < 5; ++more)
        recorder.answered(answer(given++ % 100));
    const qsizetype waiting = recorder.waitingCount();
    // At least the answer that met the full disk and the five after it. The single message shows
    // that the later failures are not announced again.
    EXPECT_GE(waiting, 6);
    ASSERT_EQ(notifier.messages.size(), 1) << notifier.messages.join(u'\n').toStdString();
    EXPECT_TRUE(notifier.messages.first().contains(u"書き込めませんでした"));
    EXPECT_TRUE(notifier.messages.first().contains(u"次の答えのときにまた書き込みます"));
    // What waits is beside the history too, in case the run ends before there is room.
    QString reason;
    const auto kept = parseJournal(readBytes(journal()), &reason);
    ASSERT_TRUE(kept) << reason.toStdString();
    EXPECT_EQ(kept->size(), waiting);

    ASSERT_TRUE(limit.exec("PRAGMA max_page_count = 1000000"));
    limit.finish();
    recorder.answered(answer(given++ % 100));
    EXPECT_TRUE(recorder.recording());
    EXPECT_EQ(recorder.waitingCount(), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM answer"), QStringList{QString::number(given)});
    ASSERT_EQ(notifier.messages.size(), 2);
    EXPECT_TRUE(notifier.messages.last().contains(u"また書き込めるようになりました"));
    EXPECT_FALSE(QFile::exists(journal()));
}

TEST_F(HistoryJournalTest, AJournalWhoseAnswersAreAlreadyInTheHistoryWritesNoneTwice)
{
    // A run killed between a commit and the journal's next writing leaves an answer in both.
    const QDateTime drillStart = QDateTime::currentDateTime().addSecs(-60);
    // The four items share one drill object, which has no row id yet, as in a journal that knows
    // nothing of the rows already committed.
    auto drill = std::make_shared<WaitingDrill>(WaitingDrill{DrillRecord{drillStart}, {}});
    QList<WaitingItem> items;
    for (int poem = 0; poem < 4; ++poem)
        items.append(WaitingAnswer{drill, answer(poem), drillStart.addSecs(poem + 1), false});
    {
        HistoryDatabase history(path(), 0);
        ASSERT_TRUE(history.openForRecording(notifier));
        HistoryRecorder recorder(history, notifier);
        recorder.drillStarted(drill->record);
        // The same drill record and the same moments as the first two items, at 1 and 2 seconds
        // after the start. Only the items at 3 and 4 seconds are new, so the result is four rows,
        // all in drill 1.
        recorder.answeredAt(answer(0), drillStart.addSecs(1));
        recorder.answeredAt(answer(1), drillStart.addSecs(2));
    }
    QString reason;
    ASSERT_TRUE(writeJournal(journal(), items, &reason)) << reason.toStdString();
    notifier.messages.clear();
    {
        BackgroundRecording recording(path(), notifier);
        recording.waitForQueue();
    }
    EXPECT_EQ(rows("SELECT drill, poem FROM answer ORDER BY id"),
              QStringList({"1|0", "1|1", "1|2", "1|3"}));
    EXPECT_FALSE(QFile::exists(journal()));
}

TEST_F(HistoryJournalTest, AJournalThatDoesNotReadIsSetAsideAndTheRecordingGoesOn)
{
    ASSERT_TRUE(writeBytes(journal(), "{ not what the program writes"));
    {
        BackgroundRecording recording(path(), notifier);
        // Given without waiting for the start to finish: the unreadable journal must not cost the
        // answer that follows it.
        recording.answered(answer(5));
        recording.waitForQueue();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(notifier.messages.size(), 1) << notifier.messages.join(u'\n').toStdString();
    EXPECT_TRUE(notifier.messages.first().contains(QDir::toNativeSeparators(journal())));
    const QStringList aside =
        QDir(dir.path()).entryList({"history.sqlite.unsaved.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // Setting aside keeps the content byte for byte under a new name, so nothing in it is lost.
    EXPECT_EQ(readBytes(dir.filePath(aside.first())), "{ not what the program writes");
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_EQ(rows("SELECT poem FROM answer"), QStringList{"5"});
}

TEST(HistoryJournal, EveryItemReadsBackAsItWasWritten)
{
    Session session = passSession();
    // The 123 milliseconds, and the answers placed 1 and 2 milliseconds later, would be lost in a
    // format that keeps whole seconds.
    session.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0, 0, 123));
    auto drill = std::make_shared<WaitingDrill>(
        WaitingDrill{DrillRecord{session.started, Mode::LowerPhrase, QuestionLength::Kimariji, 7,
                                 QStringLiteral("青,\"札\"")},
                     42});
    auto row = std::make_shared<WaitingSession>(WaitingSession{session, 5});
    ScoreReset reset{session.started.addSecs(5), QList<double>(poemCount, 321.5), 99999};
    SessionSummary summary;
    summary.asked = 2;
    summary.right = 1;
    summary.wrong = 1;
    summary.totalTicks = 987;
    // A fractional median next to a mean left unset: the one must not be rounded, and the other
    // must come back as no value, not as zero.
    summary.medianTicks = 400.5;
    const AnswerEvent pass{99, AnswerResult::Pass, QString(), 0, std::nullopt, 77, 5, 6};
    const QList<WaitingItem> items{
        WaitingSessionStart{row},
        WaitingAnswer{drill, answer(7, AnswerResult::Otetsuki, 12), session.started.addMSecs(1)},
        WaitingAnswer{drill, pass, session.started.addMSecs(2)},
        reset,
        WaitingSessionEnd{row, session.started.addSecs(9), true, summary},
    };
    QString reason;
    const auto read = parseJournal(journalBytes(items), &reason);
    ASSERT_TRUE(read) << reason.toStdString();
    ASSERT_EQ(read->size(), 5);
    const auto &start = std::get<WaitingSessionStart>(read->at(0));
    const auto &first = std::get<WaitingAnswer>(read->at(1));
    const auto &second = std::get<WaitingAnswer>(read->at(2));
    const auto &end = std::get<WaitingSessionEnd>(read->at(4));
    // These compare pointers, not contents. Items that shared a session or drill when written must
    // share one object again, or each would stand for a row of its own.
    EXPECT_EQ(start.session, end.session) << "one session, started and ended";
    EXPECT_EQ(first.drill, second.drill) << "one drill for both answers";
    EXPECT_EQ(start.session->session.started, session.started);
    EXPECT_EQ(start.session->session.kind, SessionKind::Pass);
    EXPECT_EQ(start.session->session.planned, 11);
    EXPECT_FALSE(start.session->id) << "a row is known only in the file it was found in";
    EXPECT_EQ(first.drill->record.drillSet, drill->record.drillSet);
    EXPECT_EQ(first.drill->record.mode, Mode::LowerPhrase);
    EXPECT_EQ(first.drill->record.questionLength, QuestionLength::Kimariji);
    EXPECT_EQ(first.drill->record.judgedLength, 7);
    EXPECT_FALSE(first.drill->id);
    // Set by the reading: the items above were built without it.
    EXPECT_TRUE(first.fromJournal);
    EXPECT_EQ(first.event.result, AnswerResult::Otetsuki);
    EXPECT_EQ(first.event.ticks, 12);
    EXPECT_EQ(first.event.firstKeyTicks, 20);
    EXPECT_EQ(first.answeredAt, session.started.addMSecs(1));
    EXPECT_EQ(second.event.poem, 99);
    EXPECT_EQ(second.event.reactionTicks, 77);
    EXPECT_EQ(second.event.firstKeyTicks, std::nullopt);
    EXPECT_EQ(std::get<ScoreReset>(read->at(3)).weightsBefore, reset.weightsBefore);
    EXPECT_EQ(std::get<ScoreReset>(read->at(3)).at, reset.at);
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.summary.totalTicks, 987);
    EXPECT_EQ(end.summary.medianTicks, 400.5);
    EXPECT_EQ(end.summary.meanTicks, std::nullopt);

    // The second is valid JSON but lacks the rest of a journal, so parsing alone is not enough to
    // be accepted.
    for (const QByteArray &bad : {QByteArray("not json"), QByteArray("{\"drills\": []}")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(parseJournal(bad, &reason));
        EXPECT_FALSE(reason.isEmpty());
    }
}

} // namespace
