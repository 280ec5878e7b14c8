// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/historyfile.h"

#include <QSqlDatabase>
#include <QString>

class Notifier;

/// One connection to the history file.
class HistoryDatabase
{
public:
    /// A connection to the file at `path`, not yet open.
    explicit HistoryDatabase(const QString &path);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    /// Opens the file for recording: WAL journal, an integrity check, the schema brought up to
    /// date. A file that cannot be opened or is damaged is renamed aside as
    /// "history.sqlite.damaged-YYYYMMDD-HHMMSS" and a new one is started; `notifier` says so once.
    /// A file that is busy with another copy of the program or comes from a newer one is left
    /// alone, and so is a folder where no file can be made: each is said once, and false returned.
    bool openForRecording(Notifier &notifier);

    /// Opens the file for reading figures: nothing is checked, moved or changed. On failure the
    /// reason is set and false returned.
    bool openForReading(QString *reason);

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
    QString m_connection;
    QSqlDatabase m_db;
};
