// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole-file reads and writes for tests that compare files byte for byte.

#include <QByteArray>
#include <QFile>
#include <QString>

#ifdef _WIN32
#include "base/regularfile.h"
#endif

/// The bytes of the file at `path`; empty when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
#ifdef _WIN32
    // On Windows a file open without delete sharing, as QFile opens it, cannot be replaced: a
    // test that watches the score file would make the program's save fail. The program's own
    // reads share deletion; the tests read as it does.
    return readRegularFile(path, qint64{1} << 30).bytes;
#else
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
#endif
}

/// Replaces the file at `path` with `bytes`; false when that failed.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
