// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyerror.h"

#include <QSqlError>

QString historyErrorText(const QSqlError &error)
{
    QString original = error.text().trimmed();
    bool ok = false;
    // The low byte of an extended result code is its primary code.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return original;
    const char16_t *japanese = nullptr;
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        japanese = u"ほかのプログラムがファイルを使っています";
        break;
    case 8: // SQLITE_READONLY
        japanese = u"ファイルが読み取り専用です";
        break;
    case 10: // SQLITE_IOERR
        japanese = u"ディスクの読み書きに失敗しました";
        break;
    case 11: // SQLITE_CORRUPT
        japanese = u"ファイルが壊れています";
        break;
    case 13: // SQLITE_FULL
        japanese = u"ディスクがいっぱいです";
        break;
    case 14: // SQLITE_CANTOPEN
        japanese = u"ファイルを開けません";
        break;
    case 23: // SQLITE_AUTH
    case 3:  // SQLITE_PERM
        japanese = u"アクセスが許されていません";
        break;
    case 26: // SQLITE_NOTADB
        japanese = u"履歴のデータベースではありません";
        break;
    default:
        return original;
    }
    return QStringLiteral("%1（%2）").arg(QString::fromUtf16(japanese), original);
}
