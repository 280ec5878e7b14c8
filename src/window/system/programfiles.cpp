// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/programfiles.h"

#include "drill/poems/poemfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Finds the program's own folder and picks the poem file from two candidate folders, looking at
// the disk on each call.
QString programDirectory()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QString real = executable.canonicalFilePath();
    // The canonical path is empty when the file cannot be resolved; the unresolved folder then
    // serves.
    return real.isEmpty() ? executable.absolutePath() : QFileInfo(real).absolutePath();
}

QString findPoemFile(const QString &workingDirectory, const QString &programDirectory)
{
    const QString name = QString::fromUtf16(poemFileName);
    QString inWorking = QDir(workingDirectory).filePath(name);
    if (QFileInfo::exists(inWorking))
        return inWorking;
    QString besideProgram = QDir(programDirectory).filePath(name);
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    return inWorking;
}
