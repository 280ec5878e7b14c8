// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For tests of the history: short ways to ask a history file what it holds, and the small history
// whose figures the tests work out by hand.

#include "drill/notifier.h"
#include "history/historydatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

/// The columns of the answer table before version 6, in their order: later versions add more.
inline const QString answerColumnsBefore6 =
    QStringLiteral("id, drill, answered, poem, typed, result, ticks, first_key_ticks,"
                   " weight_before, weight_after, reaction_ticks");

/// The columns of the session table in a version-3 file, in their order: later versions add more.
inline const QString sessionColumnsOfVersion3 =
    QStringLiteral("id, started, ended, mode, kind, drill_set, set_name, planned, finished, asked,"
                   " correct, wrong, passes, otetsuki, total_ticks, mean_ticks, median_ticks");

/// A plain connection to a history file for a test to look into, closed when it goes.
class PlainConnection
{
public:
    explicit PlainConnection(const QString &path, const QString &name = QStringLiteral("plain"))
        : m_name(name)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.open();
    }
    ~PlainConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &db() { return m_db; }

    /// Every row of `sql`, each row's columns joined by "|"; errors as one row "error: ...".
    QStringList rows(const QString &sql)
    {
        QSqlQuery query(m_db);
        if (!query.exec(sql))
            return {QStringLiteral("error: ") + query.lastError().text()};
        QStringList found;
        while (query.next()) {
            QStringList columns;
            for (int c = 0; c < query.record().count(); ++c)
                columns.append(query.value(c).isNull() ? QStringLiteral("NULL")
                                                       : query.value(c).toString());
            found.append(columns.join(u'|'));
        }
        return found;
    }
    QString value(const QString &sql)
    {
        const QStringList found = rows(sql);
        return found.isEmpty() ? QString() : found.first();
    }
    /// Every row of `table` by its id, in `columns`.
    QStringList tableRows(const QString &table, const QString &columns = QStringLiteral("*"))
    {
        return rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns, table));
    }
    /// Whether the file refuses a session of `kind`: what a later step of the schema lets in.
    bool refusesSessionKind(const QString &kind)
    {
        return rows(QStringLiteral("INSERT INTO session (started, mode, kind, drill_set, set_name,"
                                   " planned) VALUES ('x', 0, '%1', '', '', 10)")
                        .arg(kind))
            .value(0)
            .startsWith(QStringLiteral("error:"));
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

/// Writes the history that the figures' tests work out by hand, in a new file at `path`.
/// Day 1 is 2024-05-01, day 2 2024-05-02; drill 1 is in 上の句モード, drill 2 in 下の句モード.
///   id poem mode  result    ticks reaction weight after  answered
///    1   0  upper correct   100   —        150           day 1 10:00
///    2   0  upper correct   300   40       225           day 1 10:01
///    3   0  upper wrong     500   10       270           day 1 10:02
///    4   1  upper correct   200   70       200           day 1 23:59:59.999
///    5   0  upper correct    60   20       165           day 2 00:00
///    6   1  upper pass        0   —        200           day 2 08:00
///    7   6  upper correct    80   —         40           day 2 08:01
///    8   1  lower correct   400   90       300           day 2 09:00
///    9   2  lower otetsuki   50   —        120           day 2 09:01
/// The reactions are of answers read at a pace; the wrong one's must never reach a median.
inline bool writeFixtureHistory(const QString &path)
{
    class Silent : public Notifier
    {
    public:
        void notify(const QString &) override {}
    } notifier;
    {
        HistoryDatabase history(path);
        if (!history.openForRecording(notifier))
            return false;
    }
    PlainConnection writer(path, QStringLiteral("fixture writer"));
    writer.rows("INSERT INTO drill VALUES (1, '2024-05-01T09:59:00.000', 0, 0, 5, '全札'),"
                " (2, '2024-05-02T08:59:00.000', 1, 0, 5, '全札')");
    writer.rows("INSERT INTO answer (id, drill, answered, poem, typed, result, ticks,"
                " reaction_ticks, weight_before, weight_after) VALUES"
                " (1, 1, '2024-05-01T10:00:00.000', 0, 'a', 'correct', 100, NULL, 200, 150),"
                " (2, 1, '2024-05-01T10:01:00.000', 0, 'a', 'correct', 300, 40, 150, 225),"
                " (3, 1, '2024-05-01T10:02:00.000', 0, 'b', 'wrong', 500, 10, 225, 270),"
                " (4, 1, '2024-05-01T23:59:59.999', 1, 'a', 'correct', 200, 70, 200, 200),"
                " (5, 1, '2024-05-02T00:00:00.000', 0, 'a', 'correct', 60, 20, 270, 165),"
                " (6, 1, '2024-05-02T08:00:00.000', 1, '', 'pass', 0, NULL, 200, 200),"
                " (7, 1, '2024-05-02T08:01:00.000', 6, 'a', 'correct', 80, NULL, 0, 40),"
                " (8, 2, '2024-05-02T09:00:00.000', 1, 'a', 'correct', 400, 90, 200, 300),"
                " (9, 2, '2024-05-02T09:01:00.000', 2, 'c', 'otetsuki', 50, NULL, 100, 120)");
    return writer.value("SELECT count(*) FROM answer") == QStringLiteral("9");
}
