// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/historycsv.h"

#include "base/failurereason.h"
#include "drill/answerevent.h"
#include "history/historydatabase.h"
#include "history/historyjournal.h"
#include "history/historyschema.h"
#include "store/preferences.h"
#include "store/scorefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cerrno>

namespace {

// Turns the recorded answers into CSV text and saves it to a file. exportHistoryCsv opens the
// history, then a QSaveFile, and hands both to writeHistoryCsv, which builds one record per answer
// with the small formatters here. The target is replaced only by the final commit, so a failure
// before it leaves an existing file as it was. Failures come back as a message for the learner,
// and an empty string means success.
QString quoted(const QString &field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    return u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString seconds(const QVariant &ticks)
{
    return ticks.isNull() ? QString() : QString::number(ticks.toDouble() / 100.0, 'f', 2);
}

// A stored result in the learner's words; a key the program does not know stays as it is.
QString resultLabel(const QString &stored)
{
    const std::optional<AnswerResult> result = answerResultFromKey(stored);
    return result ? answerResultLabel(*result) : stored;
}

QString weight(const QVariant &value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 stays 0.1, where seventeen would
    // print 0.10000000000000001.
    return QString::number(value.toDouble(), 'g', 15);
}

// The path a file is known by: its real path once links are followed, when it is there.
QString sameFileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    QString key = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
#ifdef Q_OS_WIN
    key = key.toCaseFolded();
#endif
    return key;
}

// The file's own errors in the learner's words, with the system's text after them.
QString fileReason(const QSaveFile &file)
{
    QString words;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        words = QStringLiteral("書き込む権限がありません");
        break;
    case QFileDevice::OpenError:
        words = QStringLiteral("ファイルを作れません");
        break;
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        words = QStringLiteral("書き込めません。ディスクがいっぱいかもしれません");
        break;
    default:
        words = QStringLiteral("書き込めません");
        break;
    }
    return QStringLiteral("%1（%2）").arg(words, file.errorString());
}

} // namespace

QStringList historyCsvHeader()
{
    // The order must match both the SELECT and the field list in writeHistoryCsv, which addresses
    // columns by position.
    return {QStringLiteral("日時"),       QStringLiteral("モード"),
            QStringLiteral("出題範囲"),   QStringLiteral("札番号"),
            QStringLiteral("結果"),       QStringLiteral("入力"),
            QStringLiteral("時間（秒）"), QStringLiteral("最初のキーまで（秒）"),
            QStringLiteral("反応（秒）"), QStringLiteral("重み（前）"),
            QStringLiteral("重み（後）")};
}

bool writeHistoryCsv(QSqlDatabase &db, QIODevice &out, QString *reason)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A file from before repeats were marked holds none.
    const QString repeated =
        historyVersion(db) >= 6 ? QStringLiteral("a.repeated") : QStringLiteral("0");
    if (!query.exec(
            QStringLiteral("SELECT a.answered, d.mode, d.drill_set, a.poem, a.result, a.typed,"
                           " a.ticks, a.first_key_ticks, a.reaction_ticks, a.weight_before,"
                           " a.weight_after, %1 FROM answer a JOIN drill d ON d.id = a.drill"
                           " ORDER BY a.id")
                .arg(repeated))) {
        *reason = query.lastError().text();
        return false;
    }
    // Rows are gathered in blocks, so that a long history costs few writes.
    QByteArray block("\xEF\xBB\xBF");
    block += historyCsvHeader().join(u',').toUtf8() + "\r\n";
    const auto flush = [&]() {
        errno = 0;
        if (out.write(block) != block.size()) {
            // Qt says only "Unknown error" for a short write; the system's reason is in errno.
            const int system = errno;
            *reason = QStringLiteral("書き込めません。ディスクがいっぱいかもしれません（%1）")
                          .arg(system != 0 ? explainedFileReason(qt_error_string(system))
                                           : out.errorString());
            return false;
        }
        block.clear();
        return true;
    };
    while (query.next()) {
        const QStringList fields{
            quoted(query.value(0).toString().replace(u'T', u' ')),
            query.value(1).toInt() == 1 ? QStringLiteral("下の句モード")
                                        : QStringLiteral("上の句モード"),
            quoted(query.value(2).toString()), QString::number(query.value(3).toInt() + 1),
            // Every Enter is a row; a repeat says it is one.
            query.value(11).toInt() == 1
                ? resultLabel(query.value(4).toString()) + QStringLiteral("（繰り返し）")
                : resultLabel(query.value(4).toString()),
            quoted(query.value(5).toString()), seconds(query.value(6)), seconds(query.value(7)),
            seconds(query.value(8)), weight(query.value(9)), weight(query.value(10))};
        block += fields.join(u',').toUtf8() + "\r\n";
        if (block.size() > (1 << 16) && !flush())
            return false;
    }
    if (query.lastError().isValid()) {
        *reason = query.lastError().text();
        return false;
    }
    return flush();
}

QString refusedCsvTarget(const QString &csvPath, const QString &historyPath,
                         const QStringList &poemFiles)
{
    const QDir folder = QFileInfo(historyPath).absoluteDir();
    const struct
    {
        QString path;
        QString what;
    } kept[] = {
        {historyPath, QStringLiteral("履歴ファイル")},
        {historyPath + QStringLiteral("-wal"), QStringLiteral("履歴ファイルの書き込み中の記録")},
        {historyPath + QStringLiteral("-shm"), QStringLiteral("履歴ファイルの共有メモリー")},
        {journalPath(historyPath), QStringLiteral("履歴にまだ書き込めていない答えのファイル")},
        {folder.filePath(QString::fromUtf16(scoreFileName)), QStringLiteral("スコアファイル")},
        {folder.filePath(QString::fromUtf16(preferencesFileName)), QStringLiteral("設定ファイル")},
    };
    const QString target = sameFileKey(csvPath);
    QString what;
    for (const auto &file : kept) {
        if (sameFileKey(file.path) == target)
            what = file.what;
    }
    for (const QString &poems : poemFiles) {
        if (sameFileKey(poems) == target)
            what = QStringLiteral("札のファイル");
    }
    if (what.isEmpty())
        return QString();
    return QStringLiteral("「%1」はミロカサの%2なので、書き出し先にはできません。\n"
                          "別のファイル名を選んでください。")
        .arg(QDir::toNativeSeparators(csvPath), what);
}

QString exportHistoryCsv(const QString &historyPath, const QString &csvPath)
{
    const QString shown = QDir::toNativeSeparators(csvPath);
    QString reason;
    HistoryDatabase history(historyPath);
    if (!history.openForReading(&reason)) {
        return QStringLiteral("履歴ファイル「%1」を読めないため、「%2」に書き出せませんでした。\n"
                              "理由：%3")
            .arg(QDir::toNativeSeparators(historyPath), shown, reason);
    }
    QSaveFile file(csvPath);
    // Unbuffered, so that a write the disk refuses fails at that write: a buffered one could fail
    // only when the file is flushed at its commit. The rows are gathered in blocks, so this costs
    // few writes still.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("「%1」に書き出せませんでした。\n理由：%2")
            .arg(shown, fileReason(file));
    const auto failed = [&](const QString &why) {
        file.cancelWriting();
        file.commit(); // removes the new file; a file there before stays as it was
        return QStringLiteral("「%1」に書き出せませんでした。\n理由：%2").arg(shown, why);
    };
    if (!writeHistoryCsv(history.database(), file, &reason))
        return failed(reason);
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return failed(fileReason(file));
    if (!file.commit())
        return QStringLiteral("「%1」に書き出せませんでした。\n理由：%2")
            .arg(shown, fileReason(file));
    return QString();
}
