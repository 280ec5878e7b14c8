// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the recording could not yet write into the history, in order: kept in memory, and in a
// small file beside the history so that a close or a kill loses none of it. The next start writes
// it into the history and removes the file.

#include "drill/answerevent.h"
#include "drill/match/kimarijirunresults.h"
#include "drill/results/sessionsummary.h"
#include "drill/session/session.h"
#include "history/drillrecord.h"
#include "history/scorereset.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

/// A drill, and its row once it is in the file the recording has open.
struct WaitingDrill
{
    DrillRecord record;
    std::optional<qint64> id;
    /// Read back from the file of a run that ended: its row may be in the history already.
    bool fromJournal{false};
};

/// A session (its answers left out), and its row once it is in the file the recording has open.
struct WaitingSession
{
    Session session;
    std::optional<qint64> id;
    /// Read back from the file of a run that ended: its row may be in the history already.
    bool fromJournal{false};
};

/// An answer with its drill and the time it was given.
struct WaitingAnswer
{
    std::shared_ptr<WaitingDrill> drill;
    AnswerEvent event;
    QDateTime answeredAt;
    /// Read back from the file of a run that ended: it may be in the history already.
    bool fromJournal{false};
};

/// The start of a session.
struct WaitingSessionStart
{
    std::shared_ptr<WaitingSession> session;
};

/// The end of a session, with its figures.
struct WaitingSessionEnd
{
    std::shared_ptr<WaitingSession> session;
    QDateTime ended;
    bool finished{false};
    SessionSummary summary; ///< the counts and times; the slowest cards and mistakes are not kept
};

/// A 決まり字変化 run that has ended, as its one session row keeps it.
struct WaitingKimarijiRun
{
    QDateTime started;
    QDateTime ended;
    KimarijiRunResults results; ///< the missed and mistaken cards themselves are not kept
    /// Read back from the file of a run that ended: it may be in the history already.
    bool fromJournal{false};
};

using WaitingItem = std::variant<WaitingAnswer, ScoreReset, WaitingSessionStart, WaitingSessionEnd,
                                 WaitingKimarijiRun>;

/// The file beside the history at `historyPath` that keeps what waits: "history.sqlite.unsaved".
QString journalPath(const QString &historyPath);

/// The items as the file keeps them: UTF-8 JSON, each drill and session once.
QByteArray journalBytes(const QList<WaitingItem> &items);

/// The items of a file's bytes, each answer marked as read back; nothing, with the reason, when
/// the bytes are not such a file. An item that does not read well is left out.
std::optional<QList<WaitingItem>> parseJournal(const QByteArray &bytes, QString *reason);

/// Writes `items` to the file at `path` through a file beside it that replaces it only once
/// complete, as the scores are written; no item removes the file. False, with the reason, when
/// it could not be written; the file there before is then as it was.
bool writeJournal(const QString &path, const QList<WaitingItem> &items, QString *reason);
