// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/fieldhistory.h"

#include "drill/mode.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Stores finished field runs in the session and field_take tables and reads their takes back. The
// write side inserts one session row, then uses that row's id for a row per take, all inside one
// transaction. The read side joins the two tables back into takes, and the per-poem reaction lists
// are filtered from that same result, so both readers drop the same malformed rows. Start times
// pass through one text format, ISO with milliseconds, in both directions. Failures come back as
// an empty optional with the text written through the reason pointer, which must not be null.
QString localTime(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

// The result is the same every time and both callers ignore it; what counts is the error text
// copied into the reason.
bool failed(const QSqlQuery &query, QString *reason)
{
    *reason = query.lastError().text();
    return false;
}

} // namespace

// These keys are stored in the session rows, so changing one would leave older rows with a key
// that no longer matches. The switch has no default: a new size needs its own case, or control
// reaches the unreachable mark, which is undefined behaviour.
QString fieldSizeKey(FieldSize size)
{
    switch (size) {
    case FieldSize::Match:
        return QStringLiteral("match");
    case FieldSize::Own10:
        return QStringLiteral("own10");
    case FieldSize::Own15:
        return QStringLiteral("own15");
    case FieldSize::Own25:
        return QStringLiteral("own25");
    }
    Q_UNREACHABLE();
}

std::optional<qint64> recordFieldRun(QSqlDatabase &db, const QDateTime &started,
                                     const QDateTime &ended, const FieldRunResults &results,
                                     QString *reason)
{
    // If the transaction cannot begin there is nothing to undo, so this exit skips the rollback.
    if (!db.transaction()) {
        *reason = db.lastError().text();
        return std::nullopt;
    }
    // Gives back the empty result itself, so that a failing step can undo the whole run and leave
    // in one return.
    auto rollBack = [&](const QSqlQuery &query) -> std::optional<qint64> {
        failed(query, reason);
        db.rollback();
        return std::nullopt;
    };
    QSqlQuery session(db);
    // The cards are read as upper phrases; the set is always the whole hundred, kept as the
    // empty key.
    if (!session.prepare(QStringLiteral(
            "INSERT INTO session (started, ended, mode, kind, drill_set, set_name, planned,"
            " finished, asked, correct, otetsuki, missed, seed, field_size) VALUES (:started,"
            " :ended, :mode, 'field', '', '', :planned, :finished, :asked, :correct, :otetsuki,"
            " :missed, :seed, :size)")))
        return rollBack(session);
    const int taken = int(results.takes.size());
    session.bindValue(QStringLiteral(":started"), localTime(started));
    session.bindValue(QStringLiteral(":ended"), localTime(ended));
    session.bindValue(QStringLiteral(":mode"), static_cast<int>(Mode::UpperPhrase));
    session.bindValue(QStringLiteral(":planned"), results.cards);
    // With 50 cards dealt, 46 taken and 4 missed make 50 and store 1, while 46 and 3 make 49 and
    // store 0. The test for more than zero cards keeps an empty run, where 0 + 0 equals 0, from
    // counting as finished.
    session.bindValue(QStringLiteral(":finished"),
                      results.cards > 0 && taken + results.missed.size() == results.cards ? 1 : 0);
    session.bindValue(QStringLiteral(":asked"), results.reads);
    session.bindValue(QStringLiteral(":correct"), taken);
    session.bindValue(QStringLiteral(":otetsuki"), int(results.fouls.size()));
    session.bindValue(QStringLiteral(":missed"), int(results.missed.size()));
    // A seed has at most 18 digits, so it always fits SQLite's signed 64 bits.
    session.bindValue(QStringLiteral(":seed"), static_cast<qint64>(results.seed));
    session.bindValue(QStringLiteral(":size"), fieldSizeKey(results.size));
    if (!session.exec())
        return rollBack(session);
    // Read before any take is inserted, because SQLite keeps the last row id per connection and
    // the next insert replaces it.
    const qint64 id = session.lastInsertId().toLongLong();

    QSqlQuery take(db);
    // Prepared once and run for each take with every placeholder bound anew. A run without takes
    // leaves just its session row.
    if (!take.prepare(QStringLiteral(
            "INSERT INTO field_take (session, read_index, poem, side, kimariji_length,"
            " full_length, reaction_ms, early, by_ear) VALUES (:session, :read, :poem, :side,"
            " :length, :full, :reaction, :early, :ear)")))
        return rollBack(take);
    for (const FieldTake &t : results.takes) {
        take.bindValue(QStringLiteral(":session"), id);
        take.bindValue(QStringLiteral(":read"), t.readIndex);
        take.bindValue(QStringLiteral(":poem"), t.poem);
        take.bindValue(QStringLiteral(":side"), t.side == FieldSide::Opponent
                                                    ? QStringLiteral("opponent")
                                                    : QStringLiteral("own"));
        take.bindValue(QStringLiteral(":length"), t.kimarijiLength);
        take.bindValue(QStringLiteral(":full"), t.fullLength);
        take.bindValue(QStringLiteral(":reaction"), t.reaction);
        take.bindValue(QStringLiteral(":early"), t.early ? 1 : 0);
        take.bindValue(QStringLiteral(":ear"), t.byEar ? 1 : 0);
        if (!take.exec())
            return rollBack(take);
    }
    // A commit that fails, for instance on a busy file, can leave the transaction open, so it is
    // rolled back to free the connection for the next one.
    if (!db.commit()) {
        *reason = db.lastError().text();
        db.rollback();
        return std::nullopt;
    }
    return id;
}

std::optional<QList<FieldTakeRow>> readFieldTakes(QSqlDatabase &db, QString *reason)
{
    QSqlQuery query(db);
    // Ordering by the take's own id gives the order of insertion, which the per-poem lists below
    // rely on. The inner join leaves out a take whose session row is gone.
    if (!query.exec(QStringLiteral(
            "SELECT s.started, t.read_index, t.poem, t.side, t.kimariji_length, t.full_length,"
            " t.reaction_ms, t.early, t.by_ear FROM field_take t JOIN session s ON s.id = t.session"
            " ORDER BY t.id"))) {
        failed(query, reason);
        return std::nullopt;
    }
    QList<FieldTakeRow> rows;
    while (query.next()) {
        FieldTakeRow row;
        // Text that does not parse gives an invalid date, which the check below drops.
        row.started = QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs);
        FieldTake &t = row.take;
        t.readIndex = query.value(1).toInt();
        t.poem = query.value(2).toInt();
        t.side = query.value(3).toString() == u"opponent" ? FieldSide::Opponent : FieldSide::Own;
        t.kimarijiLength = query.value(4).toInt();
        t.fullLength = query.value(5).toInt();
        t.reaction = query.value(6).toLongLong();
        t.early = query.value(7).toInt() != 0;
        t.byEar = query.value(8).toInt() != 0;
        // A row that names no card of the hundred, or no time, is no take to count.
        if (!row.started.isValid() || t.poem < 0 || t.poem > 99 || t.reaction < 0)
            continue;
        rows.append(row);
    }
    return rows;
}

std::optional<QHash<int, QList<qint64>>> readFullKimarijiTakes(QSqlDatabase &db, QString *reason)
{
    const std::optional<QList<FieldTakeRow>> rows = readFieldTakes(db, reason);
    if (!rows)
        return std::nullopt;
    QHash<int, QList<qint64>> takes;
    // If poem 7 has takes of 420 and 390 and the second was early, its list holds 420 alone. A
    // poem with no take that passes gets no key at all.
    for (const FieldTakeRow &row : *rows) {
        if (!row.take.early && row.take.byEar && !row.take.changed())
            takes[row.take.poem].append(row.take.reaction);
    }
    return takes;
}
