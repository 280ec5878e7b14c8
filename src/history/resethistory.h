// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The resets of the scores in the history: each recorded with every weight it set back, and read
// back for 成績, which marks them on its time axis and can show only what came after the last.

#include "history/scorereset.h"

#include <QList>
#include <QString>

#include <optional>

class QSqlDatabase;
class QSqlError;

/// Records `reset` after every answer recorded so far, in the caller's transaction. Returns the
/// row's id, or nothing with the error set.
std::optional<qint64> recordScoreReset(QSqlDatabase &db, const ScoreReset &reset, QSqlError *error);

/// One reset as the history keeps it.
struct ScoreResetRow
{
    qint64 id{0};
    ScoreReset reset;
    qint64 lastAnswer{0}; ///< the id of the last answer recorded before it; 0 when there was none
};

/// Every reset, oldest first, each with its weights. A row whose time is no time is left out.
/// On failure the reason is set and nothing returned.
std::optional<QList<ScoreResetRow>> readScoreResets(QSqlDatabase &db, QString *reason);
