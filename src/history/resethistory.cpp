// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/resethistory.h"

#include "history/historyerror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Writes one score_reset row, then one reset_weight row per poem that points to it. A failure part
// way leaves the rows already inserted in the open transaction, so the caller has to roll back
// when nothing is returned.
std::optional<qint64> recordScoreReset(QSqlDatabase &db, const ScoreReset &reset, QSqlError *error)
{
    QSqlQuery insert(db);
    // The last answer is read in the same statement, so nothing can come between.
    if (!insert.prepare(
            QStringLiteral("INSERT INTO score_reset (reset_at, last_answer, weight_after)"
                           " VALUES (:reset_at, (SELECT max(id) FROM answer), :weight_after)"))) {
        *error = insert.lastError();
        return std::nullopt;
    }
    insert.bindValue(QStringLiteral(":reset_at"), reset.at.toString(Qt::ISODateWithMs));
    insert.bindValue(QStringLiteral(":weight_after"), reset.weightAfter);
    if (!insert.exec()) {
        *error = insert.lastError();
        return std::nullopt;
    }
    // Ties the weight rows to the reset, so it is needed before the first of them is bound.
    const qint64 id = insert.lastInsertId().toLongLong();

    // Prepared once and run again for each poem with new bindings.
    QSqlQuery weight(db);
    if (!weight.prepare(QStringLiteral("INSERT INTO reset_weight (reset, poem, weight_before)"
                                       " VALUES (:reset, :poem, :weight_before)"))) {
        *error = weight.lastError();
        return std::nullopt;
    }
    // The position in the list is stored as the poem number. An empty list writes no weight rows
    // and still counts as success.
    for (int poem = 0; poem < reset.weightsBefore.size(); ++poem) {
        weight.bindValue(QStringLiteral(":reset"), id);
        weight.bindValue(QStringLiteral(":poem"), poem);
        weight.bindValue(QStringLiteral(":weight_before"), reset.weightsBefore[poem]);
        if (!weight.exec()) {
            *error = weight.lastError();
            return std::nullopt;
        }
    }
    return id;
}

// Works in two passes: first the resets, then the weights of each kept reset through a second
// query. A failure in either pass discards the whole list.
std::optional<QList<ScoreResetRow>> readScoreResets(QSqlDatabase &db, QString *reason)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, reset_at, last_answer, weight_after"
                                   " FROM score_reset ORDER BY id"))) {
        *reason = historyErrorText(query.lastError());
        return std::nullopt;
    }
    QList<ScoreResetRow> rows;
    while (query.next()) {
        ScoreResetRow row;
        row.id = query.value(0).toLongLong();
        row.reset.at = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
        // A time no one can place is no mark on a time axis.
        if (!row.reset.at.isValid())
            continue;
        // max(id) over an empty answer table is NULL, which toLongLong turns into the 0 that
        // stands for no answer before the reset.
        row.lastAnswer = query.value(2).toLongLong();
        row.reset.weightAfter = query.value(3).toDouble();
        rows.append(row);
    }

    QSqlQuery weights(db);
    weights.setForwardOnly(true);
    if (!weights.prepare(QStringLiteral("SELECT poem, weight_before FROM reset_weight"
                                        " WHERE reset = :reset ORDER BY poem"))) {
        *reason = historyErrorText(weights.lastError());
        return std::nullopt;
    }
    for (ScoreResetRow &row : rows) {
        weights.bindValue(QStringLiteral(":reset"), row.id);
        if (!weights.exec()) {
            *reason = historyErrorText(weights.lastError());
            return std::nullopt;
        }
        // Poems are numbered from 0 without a gap; a missing one is written as never played.
        while (weights.next()) {
            // The upper bound also limits the padding below, which would otherwise grow the list
            // up to whatever number the row holds.
            const int poem = weights.value(0).toInt();
            if (poem < 0 || poem >= poemCount)
                continue;
            // Pads until the next append lands at index poem. With rows for poems 0 and 3, the
            // size is 1 when 3 arrives, two unplayed weights fill 1 and 2, and the stored weight
            // goes to 3. This relies on ORDER BY poem. Nothing is padded after the last row, so
            // the list can end before poemCount.
            while (row.reset.weightsBefore.size() < poem)
                row.reset.weightsBefore.append(unplayedWeight);
            // A second row for the same poem finds the list already longer and is ignored, so the
            // first one read stays.
            if (row.reset.weightsBefore.size() == poem)
                row.reset.weightsBefore.append(weights.value(1).toDouble());
        }
        // Ends this result set before the query is bound to the next reset.
        weights.finish();
    }
    return rows;
}
