// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QIODevice;
class QSqlDatabase;

// The whole history as a CSV file for a spreadsheet: UTF-8 with a byte order mark (so that a
// spreadsheet on Windows reads the kana), a header row, one row per answer in the order they were
// given, fields quoted where they hold a comma, a quote or a line break, rows ended by CR LF.

/// The header row's names, in order.
QStringList historyCsvHeader();

/// Writes every answer of the open history `db` to `out`; on failure sets the reason.
bool writeHistoryCsv(QSqlDatabase &db, QIODevice &out, QString *reason);

/// The message that refuses `csvPath` as the export's target when it is one of the program's own
/// files: the history at `historyPath`, its -wal and -shm, the answers waiting for it, score.dat
/// and mirokasa.ini beside it, or one of `poemFiles`; an empty string for any other file. A link is
/// followed, so another name of the same file is refused too.
QString refusedCsvTarget(const QString &csvPath, const QString &historyPath,
                         const QStringList &poemFiles);

/// Writes the history at `historyPath` to the file at `csvPath`, replacing it only once every
/// row is written. Returns an empty string, or the message for the learner, which names the file
/// and the reason. Reads through a connection of its own, so it runs on any thread.
QString exportHistoryCsv(const QString &historyPath, const QString &csvPath);
