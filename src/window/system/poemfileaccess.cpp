// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/poemfileaccess.h"

#include "drill/notifier.h"
#include "window/system/programfiles.h"

#include <QDir>
#include <QFileInfo>

// Looks the poem file up afresh on each read, so a file put in place while the program runs is
// found next time.
QString PoemFileAccess::path() const
{
    return findPoemFile(m_workingDirectory, m_programDirectory);
}

std::optional<QList<PoemRecord>> PoemFileAccess::read() const
{
    // Looked up once, so that the message names the very file that was tried.
    const QString found = path();
    PoemFileContents contents = readPoemFile(found);
    if (contents.error) {
        sayFailed(*contents.error, found);
        return std::nullopt;
    }
    return std::move(contents.poems);
}

std::optional<QList<PoemRecord>> PoemFileAccess::readQuietly() const
{
    PoemFileContents contents = readPoemFile(path());
    if (contents.error)
        return std::nullopt;
    return std::move(contents.poems);
}

void PoemFileAccess::sayFailed(const PoemFileError &error, const QString &path) const
{
    m_notifier.notify(message(error, path));
}

QString PoemFileAccess::message(const PoemFileError &error, const QString &path) const
{
    QString text = error.message();
    // The search falls back to the working folder's path when neither folder has the file, so a
    // missing file here means the program's folder lacks it too.
    if (!QFileInfo::exists(path)) {
        text += QStringLiteral("\nプログラムのフォルダ「%1」にもありません。")
                    .arg(QDir::toNativeSeparators(m_programDirectory));
    }
    return text;
}
