// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 一人取り runs of the history: each run kept as a session of kind 'field' once it has ended,
// with its seed and its field, and each card taken as a row of its own with its reaction and the
// kimariji in force.

#include "drill/field/fieldresults.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QSqlDatabase;

/// The text a field's size is stored as: match, own10, own15 or own25.
QString fieldSizeKey(FieldSize size);

/// Records the run that started at `started` and ended at `ended` with `results`: one session row
/// (`planned` the cards dealt, `asked` the cards read, `correct` the takes, `otetsuki` the fouls,
/// `missed` the cards left untaken, `finished` whether the field was cleared) and a row for each
/// take, all in one transaction. Returns the session's id, or nothing with the reason set.
std::optional<qint64> recordFieldRun(QSqlDatabase &db, const QDateTime &started,
                                     const QDateTime &ended, const FieldRunResults &results,
                                     QString *reason);

/// For each card, the reactions of its takes timed by ear after the deciding sound with its full
/// kimariji, oldest first: what a take after a change is set against. On failure the reason is
/// set and nothing returned.
std::optional<QHash<int, QList<qint64>>> readFullKimarijiTakes(QSqlDatabase &db, QString *reason);

/// One take as the history keeps it, with the day of its run.
struct FieldTakeRow
{
    QDateTime started; ///< the run's start
    FieldTake take;
};

/// Every take kept, oldest first. A row that does not read well is left out.
std::optional<QList<FieldTakeRow>> readFieldTakes(QSqlDatabase &db, QString *reason);
