// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/kimarijihistory.h"

#include "drill/mode.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Writes finished 決まり字変化 runs to the session table and reads the latest ones back. A run gets its
// row in a single INSERT, with its end and counts already in it, so no later update completes it.
// The reader picks these rows out by their kind and rebuilds the results from them. Times pass
// through one text format and levels through one set of keys in both directions, so a change to
// either has to suit the writer, the reader and the rows already stored.
QString localTime(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

} // namespace

// Compares against what changeAnswerLevelKey gives, so the texts are spelled in one place only.
// The match is exact: "picked" gives Picked, while "Picked" or an empty text gives nothing.
std::optional<ChangeAnswerLevel> changeAnswerLevelFromKey(const QString &key)
{
    // A new level has to be added to this list too; otherwise its runs are stored but left out
    // when read.
    for (ChangeAnswerLevel level :
         {ChangeAnswerLevel::Typed, ChangeAnswerLevel::Picked, ChangeAnswerLevel::Count}) {
        if (changeAnswerLevelKey(level) == key)
            return level;
    }
    return std::nullopt;
}

// These texts are stored in the database, so changing one makes the reader skip the rows written
// with the old text.
QString changeAnswerLevelKey(ChangeAnswerLevel level)
{
    switch (level) {
    case ChangeAnswerLevel::Typed:
        return QStringLiteral("typed");
    case ChangeAnswerLevel::Picked:
        return QStringLiteral("picked");
    case ChangeAnswerLevel::Count:
        return QStringLiteral("count");
    }
    // A value outside the enum must not get here: reaching this point is undefined behaviour, not
    // an error that is reported.
    Q_UNREACHABLE();
}

std::optional<qint64> recordKimarijiRun(QSqlDatabase &db, const QDateTime &started,
                                        const QDateTime &ended, const KimarijiRunResults &results,
                                        QString *reason, QSqlError *error)
{
    QSqlQuery insert(db);
    // Reads the error of `insert` at the moment it is called, so it serves both the prepare and
    // the exec. `reason` must not be null; `error` may be.
    const auto failed = [&] {
        *reason = insert.lastError().text();
        if (error)
            *error = insert.lastError();
        return std::nullopt;
    };
    // The match is read as upper phrases; the set is always the whole hundred, kept as the
    // empty key. planned is the match's cards, asked the cards read and answered.
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO session (started, ended, mode, kind, drill_set, set_name, planned,"
            " finished, asked, total_ticks, seed, field_mode, level, changes, caught, missed,"
            " mistaken) VALUES (:started, :ended, :mode, 'kimariji', '', '', :planned,"
            " :finished, :asked, :ticks, :seed, :field_mode, :level, :changes, :caught, :missed,"
            " :mistaken)"))) {
        return failed();
    }
    insert.bindValue(QStringLiteral(":started"), localTime(started));
    insert.bindValue(QStringLiteral(":ended"), localTime(ended));
    // The mode is stored as the enum's number, so renumbering Mode would change the meaning of
    // stored rows.
    insert.bindValue(QStringLiteral(":mode"), static_cast<int>(Mode::UpperPhrase));
    insert.bindValue(QStringLiteral(":planned"), results.cards);
    insert.bindValue(QStringLiteral(":finished"), results.complete() ? 1 : 0);
    insert.bindValue(QStringLiteral(":asked"), results.reads);
    insert.bindValue(QStringLiteral(":ticks"), results.ticks);
    // A seed has at most 18 digits, so it always fits SQLite's signed 64 bits.
    insert.bindValue(QStringLiteral(":seed"), static_cast<qint64>(results.seed));
    insert.bindValue(QStringLiteral(":field_mode"), results.fieldMode ? 1 : 0);
    insert.bindValue(QStringLiteral(":level"), changeAnswerLevelKey(results.level));
    // The names cross here: results.asked goes into the column changes, while the column asked
    // holds results.reads. The reader undoes the same crossing.
    insert.bindValue(QStringLiteral(":changes"), results.asked);
    insert.bindValue(QStringLiteral(":caught"), results.caught);
    insert.bindValue(QStringLiteral(":missed"), results.missed);
    insert.bindValue(QStringLiteral(":mistaken"), results.mistaken);
    if (!insert.exec()) {
        return failed();
    }
    return insert.lastInsertId().toLongLong();
}

std::optional<QList<KimarijiRunRow>> readRecentKimarijiRuns(QSqlDatabase &db, int count,
                                                            QString *reason)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The id settles the order of runs with the same start time. The limit is applied before bad
    // rows are skipped: with a count of 10 and two bad rows among them, 8 come back. The value()
    // positions below follow the order of this column list.
    if (!query.prepare(QStringLiteral(
            "SELECT id, started, ended, planned, asked, total_ticks, seed, field_mode, level,"
            " changes, caught, missed, mistaken FROM session WHERE kind = 'kimariji'"
            " ORDER BY started DESC, id DESC LIMIT :count"))) {
        *reason = query.lastError().text();
        return std::nullopt;
    }
    query.bindValue(QStringLiteral(":count"), count);
    if (!query.exec()) {
        *reason = query.lastError().text();
        return std::nullopt;
    }
    QList<KimarijiRunRow> rows;
    while (query.next()) {
        KimarijiRunRow row;
        row.id = query.value(0).toLongLong();
        row.started = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
        row.ended = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
        const std::optional<ChangeAnswerLevel> level =
            changeAnswerLevelFromKey(query.value(8).toString());
        // A negative number would become a huge seed once cast to unsigned, -1 turning into
        // 18446744073709551615, so such a row is skipped below.
        const qint64 seed = query.value(6).toLongLong();
        // A row another program wrote badly is no reason to lose the list.
        if (!row.started.isValid() || !row.ended.isValid() || !level || seed < 0)
            continue;
        KimarijiRunResults &r = row.results;
        r.cards = query.value(3).toInt();
        r.reads = query.value(4).toInt();
        r.ticks = query.value(5).toLongLong();
        r.seed = static_cast<quint64>(seed);
        r.fieldMode = query.value(7).toInt() == 1;
        r.level = *level;
        r.asked = query.value(9).toInt();
        r.caught = query.value(10).toInt();
        r.missed = query.value(11).toInt();
        r.mistaken = query.value(12).toInt();
        rows.append(row);
    }
    // An empty list means that no run was found or none read well; only a failed query gives
    // nothing.
    return rows;
}
