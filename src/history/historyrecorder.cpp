// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyrecorder.h"

#include "drill/results/sessionsummary.h"
#include "drill/session/session.h"
#include "history/sessionhistory.h"

#include "base/asidename.h"
#include "drill/notifier.h"
#include "history/fieldhistory.h"
#include "history/historydatabase.h"
#include "history/historyerror.h"
#include "history/kimarijihistory.h"
#include "history/resethistory.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QVariant>

namespace {

// Queues what happens in a drill and writes the queue into the SQLite history from the front, one
// transaction for each item, stopping at the first failure so that the order holds. The public
// calls append to m_waiting and run writeWaiting, which opens or reopens the database where
// needed, hands the first item to record and drops it once committed. After a failure keepForLater
// copies the queue to the journal, and the next event tries again. takeJournal puts the items of
// an earlier run in front, and close makes the last attempt. Only field runs go past the queue.
// m_stopped ends all recording.
QVariant optionalTicks(const std::optional<qint64> &ticks)
{
    return ticks ? QVariant(*ticks) : QVariant(QMetaType(QMetaType::LongLong));
}

// Used both for the times inserted and for the times searched for, which are compared as text.
// Another format here would make rows already in the history impossible to find, and items read
// back from the journal would go in a second time.
QString localTime(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

} // namespace

HistoryRecorder::HistoryRecorder(HistoryDatabase &database, Notifier &notifier)
    : m_database(database), m_notifier(notifier), m_journalPath(journalPath(database.path()))
{
    // Gives the drill that exists from the start a time of its own, for answers that come before
    // the first drillStarted.
    m_drill->record.started = QDateTime::currentDateTime();
    // A file another program held at the open is opened with the next answer that finds it free.
    m_openPending = !database.isOpen() && database.busy();
    // Three states leave the constructor: open and ready, closed but pending because the file was
    // busy, and stopped for any other reason. While pending, items are queued as usual; once
    // stopped, they are dropped.
    m_stopped = !database.isOpen() && !m_openPending;
    if (!database.isOpen())
        return;
    if (!prepare()) {
        // prepare() stops at the first statement that fails, so the drill statement's error is the
        // reason if it has one; otherwise the answer statement failed.
        const QSqlError error = m_insertDrill.lastError().isValid() ? m_insertDrill.lastError()
                                                                    : m_insertAnswer.lastError();
        m_notifier.notify(
            QStringLiteral("履歴ファイル「%1」に書き込めません。\n理由：%2\n"
                           "この実行では答えを履歴に残しません。")
                .arg(QDir::toNativeSeparators(m_database.path()), historyErrorText(error)));
        m_stopped = true;
    }
}

// Has to run again after each opening, because a prepared statement belongs to the connection it
// was made on. openPending and reopenReplaced both do so.
bool HistoryRecorder::prepare()
{
    m_insertDrill = QSqlQuery(m_database.database());
    m_insertAnswer = QSqlQuery(m_database.database());
    // Prepared once: an answer then costs only the binding and the commit.
    return m_insertDrill.prepare(QStringLiteral(
               "INSERT INTO drill (started, mode, question_length, judged_length, drill_set)"
               " VALUES (:started, :mode, :question_length, :judged_length, :drill_set)")) &&
           m_insertAnswer.prepare(QStringLiteral(
               "INSERT INTO answer (drill, answered, poem, typed, result, ticks, first_key_ticks,"
               " reaction_ticks, weight_before, weight_after, repeated)"
               " VALUES (:drill, :answered, :poem, :typed, :result, :ticks, :first_key_ticks,"
               " :reaction_ticks, :weight_before, :weight_after, :repeated)"));
}

// Nothing is written yet. The drill's row goes in together with its first answer, so a drill
// without answers leaves no row.
void HistoryRecorder::drillStarted(const DrillRecord &drill)
{
    // Answers still waiting keep the drill they were given in.
    m_drill = std::make_shared<WaitingDrill>(WaitingDrill{drill, std::nullopt});
}

void HistoryRecorder::kimarijiRunEnded(const QDateTime &started, const KimarijiRunResults &results)
{
    kimarijiRunEndedAt(started, QDateTime::currentDateTime(), results);
}

void HistoryRecorder::kimarijiRunEndedAt(const QDateTime &started, const QDateTime &ended,
                                         const KimarijiRunResults &results)
{
    if (m_stopped)
        return;
    // One row in one statement, after the answers still waiting, as a session's are.
    m_waiting.append(WaitingKimarijiRun{started, ended, results, false});
    // The result can be ignored here: what could not be written stays in m_waiting, and the next
    // event or close() tries it again.
    writeWaiting();
}

void HistoryRecorder::fieldRunEnded(const QDateTime &started, const FieldRunResults &results)
{
    fieldRunEndedAt(started, QDateTime::currentDateTime(), results);
}

void HistoryRecorder::fieldRunEndedAt(const QDateTime &started, const QDateTime &ended,
                                      const FieldRunResults &results)
{
    if (m_stopped)
        return;
    // The run and its takes in one transaction; a run that cannot be kept is said, and the
    // answers of the drill are still recorded after it.
    QString reason;
    // Goes straight to the database and not through m_waiting, so a failed run is not tried again
    // and does not reach the journal. A run can also be in the file before answers that still
    // wait.
    if (!recordFieldRun(m_database.database(), started, ended, results, &reason)) {
        m_notifier.notifyInPassing(
            QStringLiteral("履歴ファイル「%1」に一人取りの記録を書き込めませんでした。\n"
                           "理由：%2")
                .arg(QDir::toNativeSeparators(m_database.path()), reason));
    }
}

void HistoryRecorder::readFullKimarijiTakes(
    std::function<void(const QHash<int, QList<qint64>> &)> done)
{
    if (m_stopped)
        return;
    QString reason;
    // The leading :: picks the free function; without it the name would mean this method. On
    // failure the reason is dropped and done is not called.
    const auto takes = ::readFullKimarijiTakes(m_database.database(), &reason);
    if (takes)
        done(*takes);
}

void HistoryRecorder::sessionStarted(const Session &session)
{
    if (m_stopped)
        return;
    Session kept = session;
    // The answers come in through answered() as items of their own, so the waiting session keeps
    // only what its row needs.
    kept.answers.clear();
    // m_session and the queued start share one object. When the start is committed, record sets
    // the id on it, and the end queued later finds the id through the same pointer.
    m_session = std::make_shared<WaitingSession>(WaitingSession{kept, std::nullopt});
    m_waiting.append(WaitingSessionStart{m_session});
    writeWaiting();
}

void HistoryRecorder::sessionEnded(const Session &session)
{
    // An end with no start before it, or a second end for the same session, finds m_session empty
    // and is ignored.
    if (m_stopped || !m_session)
        return;
    // The figures come from the session passed in, which still has its answers; the copy kept at
    // the start has none to count.
    m_waiting.append(WaitingSessionEnd{m_session,
                                       session.ended.value_or(QDateTime::currentDateTime()),
                                       session.finished, summarizeSession(session)});
    m_session.reset();
    writeWaiting();
}

void HistoryRecorder::answered(const AnswerEvent &event)
{
    answeredAt(event, QDateTime::currentDateTime());
    // Called even when the answer could not be written and still waits, so a reader of the history
    // may not find it there yet.
    if (m_recorded)
        m_recorded();
}

void HistoryRecorder::answeredAt(const AnswerEvent &event, const QDateTime &answeredAt)
{
    if (m_stopped)
        return;
    // All answers of a drill hold the same WaitingDrill. The first one committed sets its id, and
    // the later ones use that row.
    m_waiting.append(WaitingAnswer{m_drill, event, answeredAt, false});
    writeWaiting();
}

void HistoryRecorder::scoresReset(const ScoreReset &reset)
{
    if (m_stopped)
        return;
    m_waiting.append(reset);
    writeWaiting();
}

// Takes over what an earlier run left behind. The file stays on disk until writeWaiting has
// emptied the queue, so a kill in between loses nothing.
void HistoryRecorder::takeJournal()
{
    if (m_stopped || !QFile::exists(m_journalPath))
        return;
    QFile file(m_journalPath);
    QString reason;
    // Stays empty on every failure, with the reason filled in. The size is looked at before
    // reading: more than 64 << 20 = 67,108,864 bytes is refused without loading it.
    std::optional<QList<WaitingItem>> items;
    // A journal is small: what one run could not write.
    if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    else if (file.size() > (64 << 20))
        reason = QStringLiteral("大きすぎます");
    else
        items = parseJournal(file.readAll(), &reason);
    // Closed before the rename below, since Windows does not rename a file that QFile still holds
    // open.
    file.close();
    if (!items) {
        // Renamed aside, never emptied, so that this run's own can be kept under its name.
        const QString aside = asideName(m_journalPath);
        const bool kept = QFile::rename(m_journalPath, aside);
        m_notifier.notifyInPassing(
            QStringLiteral(
                "前回書き込めなかった答えのファイル「%1」を読めませんでした。\n理由：%2\n")
                .arg(QDir::toNativeSeparators(m_journalPath), reason) +
            (kept ? QStringLiteral("元のファイルは「%1」として残しました。")
                        .arg(QDir::toNativeSeparators(aside))
                  : QStringLiteral("このファイルはそのまま残します。")));
        return;
    }
    // Only answers are counted, because the notice in writeWaiting speaks of answers; sessions,
    // resets and runs are written without being mentioned.
    for (const WaitingItem &item : *items) {
        if (std::holds_alternative<WaitingAnswer>(item))
            ++m_fromJournal;
    }
    // m_fromJournal counts down as answers go in, while this keeps the total for the notice. With
    // 3 answers the first goes 3, 2, 1, 0 and the notice still says 3.
    m_journalAnswers = m_fromJournal;
    m_journalKept = true;
    // The older items go in front, so they are written before anything this run has queued
    // already.
    m_waiting = *items + m_waiting;
    writeWaiting();
}

void HistoryRecorder::close()
{
    if (m_stopped)
        return;
    if (m_openPending) {
        // The close opens nothing: what waits is left for the next start.
        if (!m_waiting.isEmpty())
            saveJournal();
        return;
    }
    // A held recorder would make writeWaiting return without trying, so the hold is lifted before
    // the last attempt.
    m_held = false;
    m_database.stopWaiting();
    // False means that something still waits, so it goes to the journal for the next start.
    if (!writeWaiting())
        saveJournal();
}

// Returns true exactly when nothing is left waiting. Items go in strictly in order: a failed one
// blocks those behind it, so that an answer never overtakes the reset or session start before it.
bool HistoryRecorder::writeWaiting()
{
    if (m_stopped || m_held)
        return m_waiting.isEmpty();
    // A pending file is opened only when there is something to write. If it is still not
    // available, openPending has already saved the queue.
    if (m_openPending && !m_waiting.isEmpty() && !openPending())
        return false;
    // Checked before the loop, so that the items go into the file now at the path and not into the
    // one it replaced. This call can set m_stopped, which is why the loop tests it too.
    if (!m_waiting.isEmpty() && m_database.fileReplaced())
        reopenReplaced();
    while (!m_stopped && !m_waiting.isEmpty()) {
        // Fresh for each item, because an invalid error has a meaning below: record returned false
        // without any database failure. An error left from an earlier item would hide that.
        QSqlError error;
        // A session's end whose row is gone can never go in, and is let go.
        if (record(m_waiting.first(), &error) ||
            (!error.isValid() && std::holds_alternative<WaitingSessionEnd>(m_waiting.first()))) {
            const auto *answer = std::get_if<WaitingAnswer>(&m_waiting.first());
            // Has to be worked out before removeFirst, since answer points into the first item.
            // The count drops only for answers from the journal: with two of them it goes 2, 1, 0,
            // and only the second gives true.
            const bool lastFromJournal = answer && answer->fromJournal && --m_fromJournal == 0;
            m_waiting.removeFirst();
            if (lastFromJournal) {
                m_notifier.notifyInPassing(
                    QStringLiteral("前回の終了までに履歴に書き込めなかった答え %1 件を、"
                                   "履歴ファイル「%2」に書き込みました。")
                        .arg(m_journalAnswers)
                        .arg(QDir::toNativeSeparators(m_database.path())));
            }
            continue;
        }
        keepForLater(error);
        return false;
    }
    if (m_stopped)
        return m_waiting.isEmpty();
    // The journal is removed only when the whole queue is in. After a kill between the last commit
    // and this line the next run reads the same items again, and the searches in the insert
    // methods keep answers, session starts and runs from going in twice.
    if (m_journalKept)
        removeJournal();
    // Only failures other than a busy file set m_failing, so a wait for another program ends
    // without this notice.
    if (m_failing) {
        m_failing = false;
        m_notifier.notifyInPassing(
            QStringLiteral("履歴ファイル「%1」にまた書き込めるようになりました。"
                           "覚えておいた答えもすべて書き込みました。")
                .arg(QDir::toNativeSeparators(m_database.path())));
    }
    return true;
}

// The queue is saved before anything is shown, so it is on disk whichever notice follows. A busy
// file gets the passing notice once and is not counted as failing; any other error is announced
// once until writing works again.
void HistoryRecorder::keepForLater(const QSqlError &error)
{
    saveJournal();
    if (isBusyError(error)) {
        if (!m_busyShown) {
            m_busyShown = true;
            m_notifier.notifyInPassing(
                QStringLiteral("履歴ファイル「%1」はほかのプログラムが使っているので、"
                               "いまは書き込めません。\n答えは覚えておき、ファイルが空いた"
                               "ときに書き込みます。練習はこのまま続けられます。")
                    .arg(QDir::toNativeSeparators(m_database.path())));
        }
        return;
    }
    if (m_failing)
        return;
    m_failing = true;
    m_notifier.notify(
        QStringLiteral("履歴ファイル「%1」に書き込めませんでした。\n理由：%2\n"
                       "答えは覚えておき、次の答えのときにまた書き込みます。"
                       "練習はこのまま続けられます。")
            .arg(QDir::toNativeSeparators(m_database.path()), historyErrorText(error)));
}

// Writes the whole queue each time, in place of the former journal. If that fails, m_journalKept
// keeps its value, because an older journal may still be there to remove later.
void HistoryRecorder::saveJournal()
{
    QString reason;
    // On a full disk the journal may not be written either; what waits is still kept here.
    if (writeJournal(m_journalPath, m_waiting, &reason))
        m_journalKept = true;
}

void HistoryRecorder::removeJournal()
{
    // A file that is already gone counts as removed. If it is still there, the flag stays set and
    // the next writeWaiting that empties the queue tries again.
    if (QFile::remove(m_journalPath) || !QFile::exists(m_journalPath))
        m_journalKept = false;
}

// Ends in one of three ways: the file opens and recording goes on; it is still busy and stays
// pending for the next item; or it fails for another reason and recording stops.
bool HistoryRecorder::openPending()
{
    if (m_database.openForRecording(m_notifier, false) && prepare()) {
        m_openPending = false;
        return true;
    }
    // Saved before m_stopped can be set, because close() returns at once for a stopped recorder
    // and would not save the queue.
    saveJournal();
    if (!m_database.busy()) {
        // The open has said why; what waits stays beside the history for the next start.
        m_openPending = false;
        m_stopped = true;
    }
    return false;
}

void HistoryRecorder::reopenReplaced()
{
    // The old statements are let go before the reopening, since they belong to the connection of
    // the replaced file. prepare() makes new ones.
    m_insertDrill = QSqlQuery();
    m_insertAnswer = QSqlQuery();
    const bool opened = m_database.openForRecording(m_notifier) && prepare();
    if (!m_reopenShown) {
        m_reopenShown = true;
        m_notifier.notifyInPassing(
            QStringLiteral("履歴ファイル「%1」が消されたか、別のファイルに置き換えられていました。"
                           "\n開き直して、この先の答えはそこに書き込みます。")
                .arg(QDir::toNativeSeparators(m_database.path())));
    }
    if (!opened) {
        // The open has said why; what waits stays beside the history for the next start.
        saveJournal();
        m_stopped = true;
        return;
    }
    // The rows the old file had are not in the new one.
    m_drill->id.reset();
    if (m_session)
        m_session->id.reset();
    // Waiting answers may belong to drills before the current one, so clearing m_drill alone is
    // not enough. Without an id, insertAnswer gives the drill a row in the new file.
    for (WaitingItem &item : m_waiting) {
        if (auto *answer = std::get_if<WaitingAnswer>(&item))
            answer->drill->id.reset();
        else if (auto *start = std::get_if<WaitingSessionStart>(&item))
            start->session->id.reset();
    }
}

// Writes one item in one transaction. False comes with a valid error, except for a session end
// whose row does not exist: that leaves the error invalid, and writeWaiting drops the item.
bool HistoryRecorder::record(const WaitingItem &item, QSqlError *error)
{
    QSqlDatabase &db = m_database.database();
    if (!db.transaction()) {
        *error = db.lastError();
        return false;
    }
    qint64 answerId = 0;
    bool written = false;
    // Emptied for each item, so that ids found for an earlier item, or for one that was rolled
    // back, cannot be given to this one.
    m_committing = {};
    if (const auto *answer = std::get_if<WaitingAnswer>(&item))
        written = insertAnswer(*answer, &answerId, error);
    else if (const auto *reset = std::get_if<ScoreReset>(&item))
        written = recordScoreReset(db, *reset, error).has_value();
    else if (const auto *start = std::get_if<WaitingSessionStart>(&item))
        written = insertSessionStart(*start, error);
    else if (const auto *end = std::get_if<WaitingSessionEnd>(&item))
        written = insertSessionEnd(*end, error);
    else
        written = insertKimarijiRun(std::get<WaitingKimarijiRun>(item), error);
    if (!written) {
        db.rollback();
        return false;
    }
    // A commit that SQLite refuses, for instance because the file is busy, leaves the transaction
    // open. Without the rollback the next transaction() would fail.
    if (!db.commit()) {
        *error = db.lastError();
        db.rollback();
        return false;
    }
    // The rows are known only once committed: a rollback leaves the drill or session without one.
    if (const auto *answer = std::get_if<WaitingAnswer>(&item); answer && m_committing.drill)
        answer->drill->id = m_committing.drill;
    if (const auto *start = std::get_if<WaitingSessionStart>(&item))
        start->session->id = m_committing.session;
    // Stays 0 for items that are not answers and for an answer that was already in the history,
    // and m_lastAnswerId then keeps the last one inserted.
    if (answerId != 0)
        m_lastAnswerId = answerId;
    return true;
}
// Runs inside the transaction of record, so a drill row inserted here is undone together with an
// answer that fails after it.
bool HistoryRecorder::insertAnswer(const WaitingAnswer &answer, qint64 *answerId, QSqlError *error)
{
    QSqlDatabase &db = m_database.database();
    const AnswerEvent &event = answer.event;
    if (answer.fromJournal) {
        // The run that left it may have written it just before it ended.
        QSqlQuery there(db);
        // Poem, time to the millisecond, ticks and result together identify an answer. They are
        // compared exactly as the insert below writes them.
        there.prepare(QStringLiteral("SELECT 1 FROM answer WHERE poem = :poem AND answered ="
                                     " :answered AND ticks = :ticks AND result = :result"));
        there.bindValue(QStringLiteral(":poem"), event.poem);
        there.bindValue(QStringLiteral(":answered"), localTime(answer.answeredAt));
        there.bindValue(QStringLiteral(":ticks"), event.ticks);
        there.bindValue(QStringLiteral(":result"), answerResultKey(event.result));
        if (!there.exec()) {
            *error = there.lastError();
            return false;
        }
        // Counts as written, so that writeWaiting drops it. No ids are handed back, so the drill's
        // id and m_lastAnswerId stay as they were.
        if (there.next())
            return true;
    }
    const WaitingDrill &drill = *answer.drill;
    std::optional<qint64> drillId = drill.id;
    // The row is looked for in three steps: the id already known, then a search if the drill came
    // from the journal, then an insert. If 3 of a drill's 5 answers went in before the run ended,
    // the other 2 join that row.
    if (!drillId && drill.fromJournal) {
        // A drill whose first answers went in before the run ended has its row.
        QSqlQuery there(db);
        // Should several rows match, the lowest id is taken, so each answer of the drill ends up
        // at the same one.
        there.prepare(QStringLiteral("SELECT id FROM drill WHERE started = :started AND mode ="
                                     " :mode AND drill_set = :drill_set ORDER BY id LIMIT 1"));
        there.bindValue(QStringLiteral(":started"), localTime(drill.record.started));
        there.bindValue(QStringLiteral(":mode"), static_cast<int>(drill.record.mode));
        there.bindValue(QStringLiteral(":drill_set"), drill.record.drillSet);
        if (!there.exec()) {
            *error = there.lastError();
            return false;
        }
        if (there.next())
            drillId = there.value(0).toLongLong();
    }
    if (!drillId) {
        m_insertDrill.bindValue(QStringLiteral(":started"), localTime(drill.record.started));
        m_insertDrill.bindValue(QStringLiteral(":mode"), static_cast<int>(drill.record.mode));
        m_insertDrill.bindValue(QStringLiteral(":question_length"),
                                static_cast<int>(drill.record.questionLength));
        m_insertDrill.bindValue(QStringLiteral(":judged_length"), drill.record.judgedLength);
        m_insertDrill.bindValue(QStringLiteral(":drill_set"), drill.record.drillSet);
        if (!m_insertDrill.exec()) {
            *error = m_insertDrill.lastError();
            return false;
        }
        drillId = m_insertDrill.lastInsertId().toLongLong();
    }

    // The statement is used again for each answer and keeps its former values, so every
    // placeholder has to be bound each time; one left out would repeat the answer before.
    m_insertAnswer.bindValue(QStringLiteral(":drill"), *drillId);
    m_insertAnswer.bindValue(QStringLiteral(":answered"), localTime(answer.answeredAt));
    m_insertAnswer.bindValue(QStringLiteral(":poem"), event.poem);
    // Never null, so that a pass reads back as the empty text it was.
    m_insertAnswer.bindValue(QStringLiteral(":typed"),
                             event.typed.isNull() ? QStringLiteral("") : event.typed);
    m_insertAnswer.bindValue(QStringLiteral(":result"), answerResultKey(event.result));
    m_insertAnswer.bindValue(QStringLiteral(":ticks"), event.ticks);
    // An empty value is stored as SQL NULL and stays apart from a measured 0.
    m_insertAnswer.bindValue(QStringLiteral(":first_key_ticks"),
                             optionalTicks(event.firstKeyTicks));
    m_insertAnswer.bindValue(QStringLiteral(":reaction_ticks"), optionalTicks(event.reactionTicks));
    m_insertAnswer.bindValue(QStringLiteral(":weight_before"), event.weightBefore);
    m_insertAnswer.bindValue(QStringLiteral(":weight_after"), event.weightAfter);
    m_insertAnswer.bindValue(QStringLiteral(":repeated"), event.repeat ? 1 : 0);
    if (!m_insertAnswer.exec()) {
        *error = m_insertAnswer.lastError();
        return false;
    }
    // Only noted here; record passes it on to the drill after the commit. Set on the drill now, it
    // would name a missing row if the commit failed.
    m_committing.drill = drillId;
    *answerId = m_insertAnswer.lastInsertId().toLongLong();
    return true;
}

// True means that the search ran, not that a row was found: an empty id with true says there is
// none. False is left for a failed query, which has to be tried again later.
bool HistoryRecorder::findSession(const Session &session, std::optional<qint64> *id,
                                  QSqlError *error)
{
    QSqlQuery there(m_database.database());
    there.prepare(QStringLiteral("SELECT id FROM session WHERE started = :started AND kind = :kind"
                                 " AND mode = :mode ORDER BY id LIMIT 1"));
    there.bindValue(QStringLiteral(":started"), localTime(session.started));
    there.bindValue(QStringLiteral(":kind"), sessionKindKey(session.kind));
    there.bindValue(QStringLiteral(":mode"), static_cast<int>(session.mode));
    if (!there.exec()) {
        *error = there.lastError();
        return false;
    }
    *id = there.next() ? std::optional<qint64>(there.value(0).toLongLong()) : std::nullopt;
    return true;
}

bool HistoryRecorder::insertSessionStart(const WaitingSessionStart &start, QSqlError *error)
{
    QSqlDatabase &db = m_database.database();
    const Session &session = start.session->session;
    // Written before by the run whose journal this is.
    if (start.session->fromJournal) {
        // The id goes straight into m_committing, so record hands a found row to the session just
        // as it does a new one.
        if (!findSession(session, &m_committing.session, error))
            return false;
        if (m_committing.session)
            return true;
    }
    QString reason;
    m_committing.session = recordSessionStart(db, session, &reason, error);
    // No id means that the insert failed; the error filled in by the call tells writeWaiting to
    // keep the item.
    return m_committing.session.has_value();
}

bool HistoryRecorder::insertKimarijiRun(const WaitingKimarijiRun &run, QSqlError *error)
{
    QSqlDatabase &db = m_database.database();
    if (run.fromJournal) {
        // The run that left it may have written it just before it ended.
        QSqlQuery there(db);
        // The start and the end both have to match. A run is written complete in a single row, so
        // a row from an earlier attempt has both.
        there.prepare(QStringLiteral("SELECT 1 FROM session WHERE kind = 'kimariji' AND started ="
                                     " :started AND ended = :ended"));
        there.bindValue(QStringLiteral(":started"), localTime(run.started));
        there.bindValue(QStringLiteral(":ended"), localTime(run.ended));
        if (!there.exec()) {
            *error = there.lastError();
            return false;
        }
        if (there.next())
            return true;
    }
    QString reason;
    return recordKimarijiRun(db, run.started, run.ended, run.results, &reason, error).has_value();
}

bool HistoryRecorder::insertSessionEnd(const WaitingSessionEnd &end, QSqlError *error)
{
    // A session read back from the journal has its row found.
    std::optional<qint64> id = end.session->id;
    // Needed when the start went in during the earlier run and only the end was left waiting. If
    // the start was in the queue too, its commit has already set the id.
    if (!id && end.session->fromJournal && !findSession(end.session->session, &id, error))
        return false;
    // The invalid error is the sign to writeWaiting that trying again is no use. With a valid one,
    // this item would stay at the front and block all those behind it.
    if (!id) {
        *error = QSqlError(); // its start never went in: nothing to complete
        return false;
    }
    // Completed on a copy, because the shared session holds the values from its start and is also
    // what findSession searches by.
    Session session = end.session->session;
    session.ended = end.ended;
    session.finished = end.finished;
    QString reason;
    return recordSessionEnd(m_database.database(), *id, session, end.summary, &reason, error);
}
