// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/poems/poemfile.h"

#include <QList>
#include <QString>

#include <optional>

class Notifier;

/// The poem file as the window reads it whenever it needs the poems: found in the working folder
/// or else beside the program (`findPoemFile`), read, and, when it cannot be used, said so in a
/// message that names the file and the reason, and both folders when it is in neither.
class PoemFileAccess
{
public:
    PoemFileAccess(QString workingDirectory, QString programDirectory, Notifier &notifier)
        : m_workingDirectory(std::move(workingDirectory)),
          m_programDirectory(std::move(programDirectory)), m_notifier(notifier)
    {
    }

    /// Where the poem file is read from now.
    QString path() const;
    /// Its 100 poems; when it cannot be used, says why and gives none.
    std::optional<QList<PoemRecord>> read() const;
    /// Its 100 poems, or none without a word when it cannot be used.
    std::optional<QList<PoemRecord>> readQuietly() const;
    /// Says why the poem file at `path` could not be used.
    void sayFailed(const PoemFileError &error, const QString &path) const;
    /// What `sayFailed` says.
    QString message(const PoemFileError &error, const QString &path) const;

private:
    QString m_workingDirectory;
    QString m_programDirectory;
    Notifier &m_notifier;
};
