// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historydatabase.h"

#include "base/asidename.h"
#include "drill/notifier.h"
#include "history/historyerror.h"
#include "history/historyschema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString errorText(const QSqlError &error)
{
    return historyErrorText(error);
}

// The one value a PRAGMA gives, or an empty string and the error.
QString pragmaValue(QSqlDatabase &db, const QString &pragma, QSqlError *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA ") + pragma)) {
        *error = query.lastError();
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

// The device and inode of the file at `path`; nothing where there is none or no such thing.
std::optional<std::pair<quint64, quint64>> fileIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(status.st_dev, status.st_ino);
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

} // namespace

// SQLITE_BUSY and SQLITE_LOCKED, with their extended codes (the low byte is the primary code).
bool isBusyError(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

HistoryDatabase::HistoryDatabase(const QString &path, int busyTimeoutMs)
    : m_path(path), m_busyTimeoutMs(busyTimeoutMs),
      // Unique in the process, even across modules that each hold a copy of this class.
      m_connection(
          QStringLiteral("mirokasa-history-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
}

HistoryDatabase::~HistoryDatabase()
{
    close();
}

bool HistoryDatabase::fileReplaced() const
{
    return m_identity && fileIdentity(m_path) != m_identity;
}

void HistoryDatabase::stopWaiting()
{
    if (!m_db.isOpen())
        return;
    QSqlQuery query(m_db);
    query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
}

void HistoryDatabase::close()
{
    m_identity.reset();
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

bool HistoryDatabase::openForReading(QString *reason)
{
    close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!m_db.isValid()) {
        *reason = errorText(m_db.lastError());
        return false;
    }
    if (!QFileInfo::exists(m_path)) {
        *reason = QStringLiteral("ファイルがありません");
        return false;
    }
    m_db.setDatabaseName(m_path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open()) {
        *reason = errorText(m_db.lastError());
        return false;
    }
    return true;
}

HistoryDatabase::Outcome HistoryDatabase::tryOpen(QString *reason)
{
    close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!m_db.isValid()) {
        *reason = errorText(m_db.lastError());
        return Outcome::Failed;
    }
    const QFileInfo file(m_path);
    const bool existed = file.exists();
    if (existed && !file.isFile()) {
        *reason = QStringLiteral("同じ名前のフォルダーなど、ファイルでないものがあります");
        return Outcome::Failed;
    }
    m_db.setDatabaseName(m_path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    if (!m_db.open()) {
        *reason = errorText(m_db.lastError());
        return existed ? Outcome::Damaged : Outcome::Failed;
    }
    const auto failed = [&](const QSqlError &error) {
        *reason = errorText(error);
        close();
        if (isBusyError(error))
            return Outcome::Busy;
        return existed ? Outcome::Damaged : Outcome::Failed;
    };

    QSqlError error;
    // The version first: it is the first read of the file, and a newer file stays untouched.
    const QString version = pragmaValue(m_db, QStringLiteral("user_version"), &error);
    if (error.isValid())
        return failed(error);
    if (version.toInt() > historySchemaVersion) {
        *reason = QStringLiteral("この版のミロカサが知らない新しい形式（%1）です").arg(version);
        close();
        return Outcome::Newer;
    }
    // No version of the program writes a negative one: the file was made or changed elsewhere.
    if (version.toInt() < 0) {
        *reason = QStringLiteral("形式の版が負の数（%1）になっています").arg(version);
        close();
        return Outcome::Damaged;
    }
    // A file whose version is ours without the tables that version has (made by hand, or by
    // another program) would take no answer at all. Checked before anything is written, so that
    // it is set aside as it was.
    const auto missingTables = [&](const QSqlError &error) {
        const Outcome outcome = failed(error);
        *reason = QStringLiteral("履歴の表がそろっていません（%1）").arg(*reason);
        return outcome;
    };
    if (!checkHistorySchema(m_db, &error, version.toInt()))
        return missingTables(error);
    // Readers never wait for the writer, and a commit appends to the log instead of rewriting
    // pages.
    const QString journal = pragmaValue(m_db, QStringLiteral("journal_mode = WAL"), &error);
    if (error.isValid())
        return failed(error);
    if (journal.compare(u"wal", Qt::CaseInsensitive) != 0) {
        *reason = QStringLiteral("WAL の記録方式にできませんでした（%1）").arg(journal);
        close();
        return existed ? Outcome::Damaged : Outcome::Failed;
    }
    // A commit is written to the file before the drill goes on, so a killed or crashed program
    // loses nothing; only a checkpoint waits for the disk, which keeps an answer well under 2 ms.
    // A power cut may lose the last answers, never the file's integrity.
    pragmaValue(m_db, QStringLiteral("synchronous = NORMAL"), &error);
    if (error.isValid())
        return failed(error);

    if (existed) {
        QSqlQuery check(m_db);
        if (!check.exec(QStringLiteral("PRAGMA integrity_check")))
            return failed(check.lastError());
        QStringList problems;
        while (check.next())
            problems.append(check.value(0).toString());
        if (problems != QStringList{QStringLiteral("ok")}) {
            *reason = QStringLiteral("整合性の検査で問題が見つかりました（%1）")
                          .arg(problems.mid(0, 3).join(QStringLiteral("／")));
            close();
            return Outcome::Damaged;
        }
    }

    if (version.toInt() < historySchemaVersion) {
        // The steps write: a file another program holds is busy, never damaged. The write lock
        // is asked for first, so that a held file is told apart from a step that fails.
        QSqlQuery lock(m_db);
        if (!lock.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return failed(lock.lastError());
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    if (!migrateHistory(m_db, reason)) {
        close();
        return existed ? Outcome::Damaged : Outcome::Failed;
    }
    if (!checkHistorySchema(m_db, &error))
        return missingTables(error);
    m_identity = fileIdentity(m_path);
    return Outcome::Ready;
}

bool HistoryDatabase::openForRecording(Notifier &notifier, bool sayBusy)
{
    QString reason;
    const Outcome outcome = tryOpen(&reason);
    m_busy = outcome == Outcome::Busy;
    if (outcome == Outcome::Ready)
        return true;

    const QString head = QStringLiteral("履歴ファイル「%1」を開けませんでした。\n理由：%2\n")
                             .arg(shown(m_path), reason);
    const QString noHistory = QStringLiteral("この実行では答えを履歴に残しません。");
    if (m_busy) {
        if (sayBusy)
            notifier.notifyInPassing(head +
                                     QStringLiteral("答えは覚えておき、ファイルが空いたときに"
                                                    "書き込みます。練習はこのまま続けられ"
                                                    "ます。"));
        return false;
    }
    if (outcome != Outcome::Damaged) {
        notifier.notify(head + noHistory);
        return false;
    }

    // The old file and its journal are kept together under the new name, never emptied.
    const QString aside = asideName(m_path);
    if (!QFile::rename(m_path, aside)) {
        notifier.notify(
            head +
            QStringLiteral("元のファイルを「%1」として残せなかったので、").arg(shown(aside)) +
            noHistory);
        return false;
    }
    QFile::rename(m_path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(m_path + QStringLiteral("-shm"));

    QString message =
        head + QStringLiteral("元のファイルは「%1」として残しました。\n").arg(shown(aside));
    QString newReason;
    if (tryOpen(&newReason) == Outcome::Ready) {
        notifier.notify(message + QStringLiteral("新しい履歴を始めます。"));
        return true;
    }
    notifier.notify(message +
                    QStringLiteral("新しい履歴も作れませんでした。\n理由：%1\n").arg(newReason) +
                    noHistory);
    return false;
}
