// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sessions of the history: each drill or 札流し recorded as it starts and as it ends, with its
// figures, and the recent ones read back for 成績.

#include "drill/mode.h"
#include "drill/results/sessionsummary.h"
#include "drill/session/session.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QSqlDatabase;
class QSqlError;

/// Records that `session` has started: its start, set, mode and kind. Returns the row's id, or
/// nothing with the reason set.
/// `error`, when given, is set to the failure too.
std::optional<qint64> recordSessionStart(QSqlDatabase &db, const Session &session, QString *reason,
                                         QSqlError *error = nullptr);

/// Records the end of the session of row `id`: `session`'s end (now, when it has none) and whether
/// it was finished, and the figures `summary`. False with the reason set when it fails or there is
/// no such row.
bool recordSessionEnd(QSqlDatabase &db, qint64 id, const Session &session,
                      const SessionSummary &summary, QString *reason, QSqlError *error = nullptr);

/// One session as the history lists it.
struct SessionRow
{
    qint64 id{0};
    QDateTime started;
    std::optional<QDateTime> ended; ///< none when the program ended before the session did
    Mode mode{Mode::UpperPhrase};
    SessionKind kind{SessionKind::OpenEnded};
    QString setKey;
    QString setName;
    int planned{0};
    bool finished{false};
    /// The counts and times once it has ended; the slowest cards and the mistakes are not kept.
    std::optional<SessionSummary> figures;
};

/// The last `count` drills and 札流し, the latest first (決まり字変化 runs have a list of their
/// own). A row that does not read well is left out. On failure the reason is set and nothing
/// returned.
std::optional<QList<SessionRow>> readRecentSessions(QSqlDatabase &db, int count, QString *reason);
