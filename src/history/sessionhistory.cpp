// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/sessionhistory.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Keeps each session as one row that is written in two steps, and lists the recent rows. The start
// inserts the row and yields its id; the caller keeps that id and passes it back at the end, when
// an UPDATE adds the end time and the figures. A session that never reaches the second step still
// has its row and is listed without an end or figures. Times and optional numbers go through
// paired conversions, so the writing and reading sides have to change together.
QString localTime(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

// No value becomes a typed SQL NULL, which keeps "no correct answer to average" apart from a time
// of 0.
QVariant optionalReal(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

std::optional<double> readOptionalReal(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// The result is false in every case, so a bool function can return the call directly; the
// functions returning an optional call it and then return nullopt themselves. It must run before
// the query is used again, as it reads the query's last error.
bool fail(const QSqlQuery &query, QString *reason, QSqlError *error = nullptr)
{
    *reason = query.lastError().text();
    if (error)
        *error = query.lastError();
    return false;
}

} // namespace

// The row is inserted before any answer is known, so only what the session's start fixes is bound
// here.
std::optional<qint64> recordSessionStart(QSqlDatabase &db, const Session &session, QString *reason,
                                         QSqlError *error)
{
    QSqlQuery insert(db);
    if (!insert.prepare(
            QStringLiteral("INSERT INTO session (started, mode, kind, drill_set, set_name, planned)"
                           " VALUES (:started, :mode, :kind, :drill_set, :set_name, :planned)"))) {
        fail(insert, reason, error);
        return std::nullopt;
    }
    insert.bindValue(QStringLiteral(":started"), localTime(session.started));
    insert.bindValue(QStringLiteral(":mode"), static_cast<int>(session.mode));
    insert.bindValue(QStringLiteral(":kind"), sessionKindKey(session.kind));
    // Never null: the whole hundred is kept as the empty key it is.
    insert.bindValue(QStringLiteral(":drill_set"),
                     session.setKey.isNull() ? QStringLiteral("") : session.setKey);
    insert.bindValue(QStringLiteral(":set_name"),
                     session.setName.isNull() ? QStringLiteral("") : session.setName);
    insert.bindValue(QStringLiteral(":planned"), session.planned);
    if (!insert.exec()) {
        fail(insert, reason, error);
        return std::nullopt;
    }
    return insert.lastInsertId().toLongLong();
}

// The id must be one that recordSessionStart returned. A second call for the same row overwrites
// the first one's figures.
bool recordSessionEnd(QSqlDatabase &db, qint64 id, const Session &session,
                      const SessionSummary &summary, QString *reason, QSqlError *error)
{
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral(
            "UPDATE session SET ended = :ended, finished = :finished, asked = :asked,"
            " correct = :correct, wrong = :wrong, passes = :passes, otetsuki = :otetsuki,"
            " total_ticks = :total_ticks, mean_ticks = :mean_ticks, median_ticks = :median_ticks"
            " WHERE id = :id")))
        return fail(update, reason, error);
    // An end is bound in every case, because the reader gives figures only to rows with a readable
    // end.
    update.bindValue(QStringLiteral(":ended"),
                     localTime(session.ended.value_or(QDateTime::currentDateTime())));
    update.bindValue(QStringLiteral(":finished"), session.finished ? 1 : 0);
    update.bindValue(QStringLiteral(":asked"), summary.asked);
    update.bindValue(QStringLiteral(":correct"), summary.right);
    update.bindValue(QStringLiteral(":wrong"), summary.wrong);
    update.bindValue(QStringLiteral(":passes"), summary.passes);
    update.bindValue(QStringLiteral(":otetsuki"), summary.otetsuki);
    update.bindValue(QStringLiteral(":total_ticks"), summary.totalTicks);
    update.bindValue(QStringLiteral(":mean_ticks"), optionalReal(summary.meanTicks));
    update.bindValue(QStringLiteral(":median_ticks"), optionalReal(summary.medianTicks));
    update.bindValue(QStringLiteral(":id"), id);
    if (!update.exec())
        return fail(update, reason, error);
    // An UPDATE that matches no row is no SQL error, so exec() succeeds and only the row count
    // shows it. `error` is left untouched in this case; the caller has to go by the returned
    // false.
    if (update.numRowsAffected() != 1) {
        *reason = QStringLiteral("no session %1 in the history").arg(id);
        return false;
    }
    return true;
}

std::optional<QList<SessionRow>> readRecentSessions(QSqlDatabase &db, int count, QString *reason)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A kind has to be named here and also be known to sessionKindFromKey for its sessions to be
    // listed. The limit counts rows before the unreadable ones are skipped, so fewer than `count`
    // may come back.
    if (!query.prepare(QStringLiteral(
            "SELECT id, started, ended, mode, kind, drill_set, set_name, planned, finished,"
            " asked, correct, wrong, passes, otetsuki, total_ticks, mean_ticks, median_ticks"
            " FROM session WHERE kind IN ('open', 'pass')"
            " ORDER BY started DESC, id DESC LIMIT :count"))) {
        fail(query, reason);
        return std::nullopt;
    }
    query.bindValue(QStringLiteral(":count"), count);
    if (!query.exec()) {
        fail(query, reason);
        return std::nullopt;
    }
    QList<SessionRow> rows;
    while (query.next()) {
        SessionRow row;
        row.id = query.value(0).toLongLong();
        row.started = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
        // Checked as a plain number before it is cast to Mode below: a stored 2 drops the row
        // instead of making a Mode that does not exist.
        const int mode = query.value(3).toInt();
        const std::optional<SessionKind> kind = sessionKindFromKey(query.value(4).toString());
        // A row another program wrote badly is no reason to lose the list.
        if (!row.started.isValid() || (mode != 0 && mode != 1) || !kind)
            continue;
        // A missing or unreadable end only leaves `ended` empty and the row is kept, while an
        // unreadable start drops the row, as the list is ordered by it.
        if (!query.value(2).isNull()) {
            const QDateTime ended =
                QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
            if (ended.isValid())
                row.ended = ended;
        }
        row.mode = static_cast<Mode>(mode);
        row.kind = *kind;
        row.setKey = query.value(5).toString();
        row.setName = query.value(6).toString();
        row.planned = query.value(7).toInt();
        row.finished = query.value(8).toInt() == 1;
        // Both tests are needed: a row may have an end but no counts, and reading those NULLs as
        // numbers would show a session of 0 cards instead of one without figures.
        if (row.ended && !query.value(9).isNull()) {
            SessionSummary s;
            s.asked = query.value(9).toInt();
            s.right = query.value(10).toInt();
            s.wrong = query.value(11).toInt();
            s.passes = query.value(12).toInt();
            s.otetsuki = query.value(13).toInt();
            s.totalTicks = query.value(14).toLongLong();
            // The mean and median may be NULL even in a row with counts, so they stay optional.
            s.meanTicks = readOptionalReal(query.value(15));
            s.medianTicks = readOptionalReal(query.value(16));
            row.figures = s;
        }
        rows.append(row);
    }
    return rows;
}
