// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyrecorder.h"

#include "drill/results/sessionsummary.h"
#include "drill/session/session.h"
#include "history/sessionhistory.h"

#include "drill/notifier.h"
#include "history/fieldhistory.h"
#include "history/historydatabase.h"
#include "history/historyerror.h"
#include "history/kimarijihistory.h"
#include "history/resethistory.h"

#include <QDir>
#include <QSqlError>
#include <QVariant>

namespace {

QVariant optionalTicks(const std::optional<qint64> &ticks)
{
    return ticks ? QVariant(*ticks) : QVariant(QMetaType(QMetaType::LongLong));
}

QString localTime(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

} // namespace

QString resultName(AnswerResult result)
{
    switch (result) {
    case AnswerResult::Correct:
        return QStringLiteral("correct");
    case AnswerResult::Wrong:
        return QStringLiteral("wrong");
    case AnswerResult::Pass:
        return QStringLiteral("pass");
    case AnswerResult::Otetsuki:
        return QStringLiteral("otetsuki");
    }
    Q_UNREACHABLE();
}

HistoryRecorder::HistoryRecorder(HistoryDatabase &database, Notifier &notifier)
    : m_database(database), m_notifier(notifier), m_insertDrill(database.database()),
      m_insertAnswer(database.database())
{
    m_drill->record.started = QDateTime::currentDateTime();
    m_stopped = !database.isOpen();
    if (m_stopped)
        return;
    // Prepared once: an answer then costs only the binding and the commit.
    const bool prepared =
        m_insertDrill.prepare(QStringLiteral(
            "INSERT INTO drill (started, mode, question_length, judged_length, drill_set)"
            " VALUES (:started, :mode, :question_length, :judged_length, :drill_set)")) &&
        m_insertAnswer.prepare(QStringLiteral(
            "INSERT INTO answer (drill, answered, poem, typed, result, ticks, first_key_ticks,"
            " reaction_ticks, weight_before, weight_after)"
            " VALUES (:drill, :answered, :poem, :typed, :result, :ticks, :first_key_ticks,"
            " :reaction_ticks, :weight_before, :weight_after)"));
    if (!prepared) {
        const QSqlError error = m_insertDrill.lastError().isValid() ? m_insertDrill.lastError()
                                                                    : m_insertAnswer.lastError();
        m_notifier.notify(
            QStringLiteral("履歴ファイル「%1」に書き込めません。\n理由：%2\n"
                           "この実行では答えを履歴に残しません。")
                .arg(QDir::toNativeSeparators(m_database.path()), historyErrorText(error)));
        m_stopped = true;
    }
}

void HistoryRecorder::drillStarted(const DrillRecord &drill)
{
    // Answers still waiting keep the drill they were given in.
    m_drill = std::make_shared<Drill>(Drill{drill, std::nullopt});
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
    // One row in one statement: it goes in whole or not at all. A run that cannot be kept is
    // said, and the answers of the drill are still recorded after it.
    QString reason;
    if (!recordKimarijiRun(m_database.database(), started, ended, results, &reason)) {
        m_notifier.notifyInPassing(
            QStringLiteral("履歴ファイル「%1」に決まり字変化の記録を書き込めませんでした。\n"
                           "理由：%2")
                .arg(QDir::toNativeSeparators(m_database.path()), reason));
    }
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
    const auto takes = ::readFullKimarijiTakes(m_database.database(), &reason);
    if (takes)
        done(*takes);
}

void HistoryRecorder::sessionStarted(const Session &session)
{
    m_sessionId.reset();
    if (m_stopped)
        return;
    QString reason;
    m_sessionId = recordSessionStart(m_database.database(), session, &reason);
}

void HistoryRecorder::sessionEnded(const Session &session)
{
    if (m_stopped || !m_sessionId)
        return;
    QString reason;
    recordSessionEnd(m_database.database(), *m_sessionId, session, summarizeSession(session),
                     &reason);
    m_sessionId.reset();
}

void HistoryRecorder::answered(const AnswerEvent &event)
{
    answeredAt(event, QDateTime::currentDateTime());
    if (m_recorded)
        m_recorded();
}

void HistoryRecorder::answeredAt(const AnswerEvent &event, const QDateTime &answeredAt)
{
    if (m_stopped)
        return;
    m_waiting.append(Answer{m_drill, event, answeredAt});
    writeWaiting();
}

void HistoryRecorder::scoresReset(const ScoreReset &reset)
{
    if (m_stopped)
        return;
    m_waiting.append(reset);
    writeWaiting();
}

bool HistoryRecorder::writeWaiting()
{
    while (!m_stopped && !m_waiting.isEmpty()) {
        QSqlError error;
        if (record(m_waiting.first(), &error)) {
            m_waiting.removeFirst();
            continue;
        }
        if (isBusyError(error)) {
            if (!m_busyShown) {
                m_busyShown = true;
                m_notifier.notifyInPassing(
                    QStringLiteral("履歴ファイル「%1」はほかのプログラムが使っているので、"
                                   "いまは書き込めません。\n答えは覚えておき、ファイルが空いた"
                                   "ときに書き込みます。練習はこのまま続けられます。")
                        .arg(QDir::toNativeSeparators(m_database.path())));
            }
            return false;
        }
        m_stopped = true;
        m_waiting.clear();
        m_notifier.notify(
            QStringLiteral("履歴ファイル「%1」に書き込めませんでした。\n理由：%2\n"
                           "この先の答えは履歴に残しません。練習はこのまま続けられます。")
                .arg(QDir::toNativeSeparators(m_database.path()), historyErrorText(error)));
    }
    return m_waiting.isEmpty();
}

bool HistoryRecorder::record(const Waiting &waiting, QSqlError *error)
{
    QSqlDatabase &db = m_database.database();
    if (!db.transaction()) {
        *error = db.lastError();
        return false;
    }
    const auto *answer = std::get_if<Answer>(&waiting);
    qint64 drillId = 0;
    qint64 answerId = 0;
    const bool written =
        answer ? insertAnswer(*answer, &drillId, &answerId, error)
               : recordScoreReset(db, std::get<ScoreReset>(waiting), error).has_value();
    if (!written) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError();
        db.rollback();
        return false;
    }
    if (answer) {
        answer->drill->id = drillId;
        m_lastAnswerId = answerId;
    }
    return true;
}

bool HistoryRecorder::insertAnswer(const Answer &answer, qint64 *drillId, qint64 *answerId,
                                   QSqlError *error)
{
    const Drill &drill = *answer.drill;
    if (drill.id) {
        *drillId = *drill.id;
    } else {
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
        *drillId = m_insertDrill.lastInsertId().toLongLong();
    }

    const AnswerEvent &event = answer.event;
    m_insertAnswer.bindValue(QStringLiteral(":drill"), *drillId);
    m_insertAnswer.bindValue(QStringLiteral(":answered"), localTime(answer.answeredAt));
    m_insertAnswer.bindValue(QStringLiteral(":poem"), event.poem);
    // Never null, so that a pass reads back as the empty text it was.
    m_insertAnswer.bindValue(QStringLiteral(":typed"),
                             event.typed.isNull() ? QStringLiteral("") : event.typed);
    m_insertAnswer.bindValue(QStringLiteral(":result"), resultName(event.result));
    m_insertAnswer.bindValue(QStringLiteral(":ticks"), event.ticks);
    m_insertAnswer.bindValue(QStringLiteral(":first_key_ticks"),
                             optionalTicks(event.firstKeyTicks));
    m_insertAnswer.bindValue(QStringLiteral(":reaction_ticks"), optionalTicks(event.reactionTicks));
    m_insertAnswer.bindValue(QStringLiteral(":weight_before"), event.weightBefore);
    m_insertAnswer.bindValue(QStringLiteral(":weight_after"), event.weightAfter);
    if (!m_insertAnswer.exec()) {
        *error = m_insertAnswer.lastError();
        return false;
    }
    *answerId = m_insertAnswer.lastInsertId().toLongLong();
    return true;
}
