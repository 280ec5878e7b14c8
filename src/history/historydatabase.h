// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/historyfile.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <utility>

class Notifier;
class QSqlError;

/// Whether `error` is SQLite's "busy" or "locked": another connection holds the file, which is
/// neither damage nor a reason to stop.
bool isBusyError(const QSqlError &error);

/// One connection to the history file.
class HistoryDatabase
{
public:
    /// How long a write waits for another program's transaction on the file, by default: short,
    /// for what cannot be written waits for the next answer, and a close never waits longer.
    static constexpr int defaultBusyTimeoutMs = 250;

    /// A connection to the file at `path`, not yet open; a write waits up to `busyTimeoutMs` for
    /// another program's transaction.
    explicit HistoryDatabase(const QString &path, int busyTimeoutMs = defaultBusyTimeoutMs);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    /// Opens the file for recording: WAL journal, an integrity check, the schema brought up to
    /// date. A file that cannot be opened or is damaged is renamed aside as
    /// "history.sqlite.damaged-YYYYMMDD-HHMMSS" and a new one is started; `notifier` says so once.
    /// A file that is busy with another copy of the program or comes from a newer one is left
    /// alone, and so is a folder where no file can be made: each is said once, and false returned.
    /// A file another program holds is said only when `sayBusy`; `busy()` tells it then.
    bool openForRecording(Notifier &notifier, bool sayBusy = true);

    /// Whether the last open for recording found the file held by another program.
    bool busy() const { return m_busy; }

    /// Opens the file for reading figures: nothing is checked, moved or changed. On failure the
    /// reason is set and false returned.
    bool openForReading(QString *reason);

    /// Whether the file at the path is no longer the one opened for recording: deleted, or
    /// replaced by another (its device and inode differ). Always false where files have no inode.
    bool fileReplaced() const;

    /// From now on a write never waits for another program's transaction.
    void stopWaiting();

    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase &database() { return m_db; }
    const QString &path() const { return m_path; }

private:
    enum class Outcome
    {
        Ready,
        Damaged, // not a database, or its integrity check failed
        Busy,    // locked by another connection
        Newer,   // a schema version this program does not know
        Failed,  // anything else: no file can be made here
    };
    Outcome tryOpen(QString *reason);
    void close();

    QString m_path;
    int m_busyTimeoutMs;
    QString m_connection;
    QSqlDatabase m_db;
    bool m_busy{false};
    std::optional<std::pair<quint64, quint64>> m_identity; ///< device and inode of the file opened
};
