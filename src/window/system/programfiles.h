// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The folder of the running executable, a symlink to it resolved to the real file's folder.
QString programDirectory();

/// Where the poem file is read from: the working directory's 100all.dat when it exists, else the
/// one beside the executable when that exists, else the working directory's (which then names
/// the missing file in the message).
QString findPoemFile(const QString &workingDirectory, const QString &programDirectory);
