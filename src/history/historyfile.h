// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>

/// The history's file name, kept beside score.dat.
inline constexpr char16_t historyFileName[] = u"history.sqlite";

/// The history file's path in `programDirectory`.
inline QString historyFilePath(const QString &programDirectory)
{
    return QDir(programDirectory).filePath(QString::fromUtf16(historyFileName));
}
