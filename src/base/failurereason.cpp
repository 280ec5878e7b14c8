// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/failurereason.h"

#include <cerrno>

QString explainedFileReason(const QString &systemText)
{
    struct Known
    {
        int error;
        const char16_t *japanese;
    };
    // Qt gives a file's failure as the system's own text for its error number.
    static const Known known[] = {
        {ENOSPC, u"ディスクがいっぱいです"},
#ifdef EDQUOT // not a Windows error number
        {EDQUOT, u"使える容量の上限に達しました"},
#endif
        {EFBIG, u"ファイルが大きすぎます"},          {EROFS, u"読み取り専用の場所です"},
        {EACCES, u"アクセスが許されていません"},     {EPERM, u"この操作は許されていません"},
        {ENOENT, u"ファイルかフォルダがありません"}, {EISDIR, u"同じ名前のフォルダがあります"},
        {EIO, u"ディスクの読み書きに失敗しました"},
    };
    QString trimmed = systemText.trimmed();
    for (const Known &k : known) {
        if (trimmed.compare(qt_error_string(k.error), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1（%2）").arg(QString::fromUtf16(k.japanese), trimmed);
    }
    return trimmed;
}
