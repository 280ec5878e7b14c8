// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Why a file could not be read whole.
enum class FileReadFailure
{
    Missing,    ///< nothing is there
    NotRegular, ///< a folder, a named pipe, a device or the like
    TooLarge,   ///< more bytes than the caller takes
    Unreadable, ///< the system refused to open or read it
};

/// The bytes of a file, or why there are none.
struct FileRead
{
    QByteArray bytes;
    std::optional<FileReadFailure> failure;
    /// What went wrong, in Japanese, for a message that names the file; empty on success.
    QString reason;
};

/// Reads the whole of the regular file at `path` (a link is followed), at most `maxBytes` of it.
/// Never blocks on opening: anything but a regular file is refused before and after it is opened
/// without waiting, and a file that is or grows larger than `maxBytes` is refused, not read.
FileRead readRegularFile(const QString &path, qint64 maxBytes);
