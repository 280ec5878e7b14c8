// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyschema.h"

#include "history/historyerror.h"
#include <QSqlDatabase>

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>

namespace {

bool run(QSqlDatabase &db, const QString &sql, QString *reason)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *reason = historyErrorText(query.lastError());
    return false;
}

// Version 1: the drills and their answers.
bool toVersion1(QSqlDatabase &db, QString *reason)
{
    return run(db,
               QStringLiteral("CREATE TABLE drill ("
                              " id INTEGER PRIMARY KEY,"
                              " started TEXT NOT NULL,"
                              " mode INTEGER NOT NULL,"
                              " question_length INTEGER NOT NULL,"
                              " judged_length INTEGER NOT NULL,"
                              " drill_set TEXT NOT NULL)"),
               reason) &&
           run(db,
               QStringLiteral("CREATE TABLE answer ("
                              " id INTEGER PRIMARY KEY,"
                              " drill INTEGER NOT NULL REFERENCES drill(id),"
                              " answered TEXT NOT NULL,"
                              " poem INTEGER NOT NULL,"
                              " typed TEXT NOT NULL,"
                              " result TEXT NOT NULL"
                              "  CHECK (result IN ('correct', 'wrong', 'pass', 'otetsuki')),"
                              " ticks INTEGER NOT NULL,"
                              " first_key_ticks INTEGER,"
                              " weight_before REAL NOT NULL,"
                              " weight_after REAL NOT NULL)"),
               reason);
}

// Version 2: the reaction time of the reading-pace drill, and an index for one poem's answers.
bool toVersion2(QSqlDatabase &db, QString *reason)
{
    return run(db, QStringLiteral("ALTER TABLE answer ADD COLUMN reaction_ticks INTEGER"),
               reason) &&
           run(db, QStringLiteral("CREATE INDEX answer_by_poem ON answer (poem, id)"), reason);
}

// Version 3: each drill or 札流し as a session, with its figures once it has ended. The rows
// before it stay as they are; they belong to no session.
bool toVersion3(QSqlDatabase &db, QString *reason)
{
    return run(db,
               QStringLiteral("CREATE TABLE session ("
                              " id INTEGER PRIMARY KEY,"
                              " started TEXT NOT NULL,"
                              " ended TEXT,"
                              " mode INTEGER NOT NULL,"
                              " kind TEXT NOT NULL CHECK (kind IN ('open', 'pass')),"
                              " drill_set TEXT NOT NULL,"
                              " set_name TEXT NOT NULL,"
                              " planned INTEGER NOT NULL,"
                              " finished INTEGER NOT NULL DEFAULT 0 CHECK (finished IN (0, 1)),"
                              " asked INTEGER,"
                              " correct INTEGER,"
                              " wrong INTEGER,"
                              " passes INTEGER,"
                              " otetsuki INTEGER,"
                              " total_ticks INTEGER,"
                              " mean_ticks REAL,"
                              " median_ticks REAL)"),
               reason) &&
           run(db, QStringLiteral("CREATE INDEX session_by_start ON session (started, id)"),
               reason);
}

// Version 4: each reset of the scores, with every weight it set back, so that the history keeps
// the learner's record across a reset and 成績 can tell what came after it. `last_answer` is the
// last answer recorded before the reset (none in an empty history): answers and resets are
// written in the order they were given, so it parts the answers exactly, whatever the clock did.
bool toVersion4(QSqlDatabase &db, QString *reason)
{
    return run(db,
               QStringLiteral("CREATE TABLE score_reset ("
                              " id INTEGER PRIMARY KEY,"
                              " reset_at TEXT NOT NULL,"
                              " last_answer INTEGER,"
                              " weight_after REAL NOT NULL)"),
               reason) &&
           run(db,
               QStringLiteral("CREATE TABLE reset_weight ("
                              " reset INTEGER NOT NULL REFERENCES score_reset(id),"
                              " poem INTEGER NOT NULL,"
                              " weight_before REAL NOT NULL,"
                              " PRIMARY KEY (reset, poem))"),
               reason);
}

// The columns of the session table before version 5, in their order.
const QString sessionColumnsBefore4 = QStringLiteral(
    "id, started, ended, mode, kind, drill_set, set_name, planned, finished, asked, correct, wrong,"
    " passes, otetsuki, total_ticks, mean_ticks, median_ticks");

// Version 5: a 決まり字変化 run as a session of its own kind, with its match's seed, its options
// and the changes caught, missed and mistaken. SQLite cannot change a CHECK, so the table is built
// anew beside the old one, every row copied over, and then takes its name; the step's
// transaction keeps the file whole if any of it fails.
bool toVersion5(QSqlDatabase &db, QString *reason)
{
    return run(db,
               QStringLiteral("CREATE TABLE session_v5 ("
                              " id INTEGER PRIMARY KEY,"
                              " started TEXT NOT NULL,"
                              " ended TEXT,"
                              " mode INTEGER NOT NULL,"
                              " kind TEXT NOT NULL CHECK (kind IN ('open', 'pass', 'kimariji')),"
                              " drill_set TEXT NOT NULL,"
                              " set_name TEXT NOT NULL,"
                              " planned INTEGER NOT NULL,"
                              " finished INTEGER NOT NULL DEFAULT 0 CHECK (finished IN (0, 1)),"
                              " asked INTEGER,"
                              " correct INTEGER,"
                              " wrong INTEGER,"
                              " passes INTEGER,"
                              " otetsuki INTEGER,"
                              " total_ticks INTEGER,"
                              " mean_ticks REAL,"
                              " median_ticks REAL,"
                              " seed INTEGER,"
                              " field_mode INTEGER CHECK (field_mode IN (0, 1)),"
                              " level TEXT CHECK (level IN ('typed', 'picked', 'count')),"
                              " changes INTEGER,"
                              " caught INTEGER,"
                              " missed INTEGER,"
                              " mistaken INTEGER)"),
               reason) &&
           run(db,
               QStringLiteral("INSERT INTO session_v5 (%1) SELECT %1 FROM session")
                   .arg(sessionColumnsBefore4),
               reason) &&
           run(db, QStringLiteral("DROP TABLE session"), reason) &&
           run(db, QStringLiteral("ALTER TABLE session_v5 RENAME TO session"), reason) &&
           run(db, QStringLiteral("CREATE INDEX session_by_start ON session (started, id)"),
               reason);
}

// Version 6: a wrong answer that repeats the wrong text just given to the same card is marked, so
// that it stays in the record of every Enter and is counted nowhere. Older rows are no repeats.
bool toVersion6(QSqlDatabase &db, QString *reason)
{
    return run(db,
               QStringLiteral("ALTER TABLE answer ADD COLUMN repeated INTEGER NOT NULL DEFAULT 0"
                              " CHECK (repeated IN (0, 1))"),
               reason);
}

// Version 7: a run of 一人取り as a session of its own kind (`field`), with its field's size, and
// each card taken as a row of `field_take`: its place in the reading, where it lay, the kimariji
// in force and the card's full one, the reaction from its deciding sound in milliseconds, and
// whether it was taken before that sound (決まる前) or timed by a silent voice's pace. The
// session table is rebuilt from its own CREATE statement with the new kind allowed, whatever
// columns the steps before gave it, every row copied over.
bool toVersion7(QSqlDatabase &db, QString *reason)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'session'")) ||
        !query.next()) {
        *reason = query.lastError().isValid() ? query.lastError().text()
                                              : QStringLiteral("no session table");
        return false;
    }
    QString create = query.value(0).toString();
    query.finish();
    const qsizetype open = create.indexOf(u'(');
    const qsizetype kinds = create.indexOf(QStringLiteral("kind IN ("));
    if (open < 0 || kinds < 0) {
        *reason = QStringLiteral("the session table has no kinds");
        return false;
    }
    create.insert(kinds + 9, QStringLiteral("'field', "));
    create = QStringLiteral("CREATE TABLE session_v7 ") + create.mid(open);
    return run(db, create, reason) &&
           run(db, QStringLiteral("INSERT INTO session_v7 SELECT * FROM session"), reason) &&
           run(db, QStringLiteral("DROP TABLE session"), reason) &&
           run(db, QStringLiteral("ALTER TABLE session_v7 RENAME TO session"), reason) &&
           run(db, QStringLiteral("CREATE INDEX session_by_start ON session (started, id)"),
               reason) &&
           run(db,
               QStringLiteral("ALTER TABLE session ADD COLUMN field_size TEXT"
                              " CHECK (field_size IN ('match', 'own10', 'own15', 'own25'))"),
               reason) &&
           run(db,
               QStringLiteral("CREATE TABLE field_take ("
                              " id INTEGER PRIMARY KEY,"
                              " session INTEGER NOT NULL REFERENCES session(id),"
                              " read_index INTEGER NOT NULL,"
                              " poem INTEGER NOT NULL,"
                              " side TEXT NOT NULL CHECK (side IN ('own', 'opponent')),"
                              " kimariji_length INTEGER NOT NULL,"
                              " full_length INTEGER NOT NULL,"
                              " reaction_ms INTEGER NOT NULL,"
                              " early INTEGER NOT NULL CHECK (early IN (0, 1)),"
                              " by_ear INTEGER NOT NULL CHECK (by_ear IN (0, 1)))"),
               reason) &&
           run(db, QStringLiteral("CREATE INDEX field_take_by_poem ON field_take (poem, id)"),
               reason);
}

} // namespace

int historyVersion(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

bool migrateHistory(QSqlDatabase &db, QString *reason, int target)
{
    using Step = std::function<bool(QSqlDatabase &, QString *)>;
    // steps[k] takes the database from version k to version k + 1.
    const Step steps[] = {toVersion1, toVersion2, toVersion3, toVersion4,
                          toVersion5, toVersion6, toVersion7};
    static_assert(std::size(steps) == historySchemaVersion);

    QSqlQuery read(db);
    if (!read.exec(QStringLiteral("PRAGMA user_version")) || !read.next()) {
        *reason = historyErrorText(read.lastError());
        return false;
    }
    int version = read.value(0).toInt();
    read.finish(); // an open statement would hold the schema against the steps' changes
    if (version < 0) {
        *reason = QStringLiteral("形式の版が負の数（%1）になっています").arg(version);
        return false;
    }
    for (; version < target; ++version) {
        if (!db.transaction()) {
            *reason = historyErrorText(db.lastError());
            return false;
        }
        // PRAGMA takes no bound value; the number is ours, never outside input.
        if (!steps[version](db, reason) ||
            !run(db, QStringLiteral("PRAGMA user_version = %1").arg(version + 1), reason)) {
            db.rollback();
            return false;
        }
        if (!db.commit()) {
            *reason = historyErrorText(db.lastError());
            return false;
        }
    }
    return true;
}

bool checkHistorySchema(QSqlDatabase &db, QSqlError *error, int version)
{
    // Every column the program writes and reads, each with the version that brought it, so that a
    // file whose version says more than its tables hold is found at the open, not at the first
    // answer.
    struct Read
    {
        int since;
        QString sql;
    };
    const Read reads[] = {
        {1, QStringLiteral("SELECT id, started, mode, question_length, judged_length, drill_set"
                           " FROM drill LIMIT 0")},
        {1, QStringLiteral("SELECT id, drill, answered, poem, typed, result, ticks,"
                           " first_key_ticks, weight_before, weight_after FROM answer LIMIT 0")},
        {2, QStringLiteral("SELECT reaction_ticks FROM answer LIMIT 0")},
        {3, QStringLiteral("SELECT id, started, ended, mode, kind, drill_set, set_name, planned,"
                           " finished, asked, correct, wrong, passes, otetsuki, total_ticks,"
                           " mean_ticks, median_ticks FROM session LIMIT 0")},
        {4,
         QStringLiteral("SELECT id, reset_at, last_answer, weight_after FROM score_reset LIMIT 0")},
        {4, QStringLiteral("SELECT reset, poem, weight_before FROM reset_weight LIMIT 0")},
        {5, QStringLiteral("SELECT seed, field_mode, level, changes, caught, missed, mistaken"
                           " FROM session LIMIT 0")},
        {6, QStringLiteral("SELECT repeated FROM answer LIMIT 0")},
        {7, QStringLiteral("SELECT field_size FROM session LIMIT 0")},
        {7, QStringLiteral("SELECT id, session, read_index, poem, side, kimariji_length,"
                           " full_length, reaction_ms, early, by_ear FROM field_take LIMIT 0")},
    };
    for (const auto &[since, sql] : reads) {
        if (since > version)
            continue;
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            *error = query.lastError();
            return false;
        }
    }
    return true;
}
