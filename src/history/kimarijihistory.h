// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 決まり字変化 runs of the history: each run kept as a session of kind 'kimariji' once it has
// ended, with its match's seed, its options and the changes caught, missed and mistaken.

#include "drill/match/kimarijirunresults.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QSqlDatabase;
class QSqlError;

/// The text a level is stored as: typed, picked or count.
QString changeAnswerLevelKey(ChangeAnswerLevel level);
/// The level a stored text names; nothing for a text that names none.
std::optional<ChangeAnswerLevel> changeAnswerLevelFromKey(const QString &key);

/// Records the run that started at `started` and ended at `ended` with `results` as one session
/// row. Returns the row's id, or nothing with the reason set (and `error`, when given).
std::optional<qint64> recordKimarijiRun(QSqlDatabase &db, const QDateTime &started,
                                        const QDateTime &ended, const KimarijiRunResults &results,
                                        QString *reason, QSqlError *error = nullptr);

/// One run as the history keeps it; the missed and mistaken cards themselves are not kept.
struct KimarijiRunRow
{
    qint64 id{0};
    QDateTime started;
    QDateTime ended;
    KimarijiRunResults results;
};

/// The last `count` runs, the latest first. A row that does not read well is left out. On
/// failure the reason is set and nothing returned.
std::optional<QList<KimarijiRunRow>> readRecentKimarijiRuns(QSqlDatabase &db, int count,
                                                            QString *reason);
