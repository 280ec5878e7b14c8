// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files a reader must refuse rather than read: a named pipe, a link to a device that never ends,
// and a file too large; and a guard that turns a read which would block into a failure.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <functional>
#include <future>

#ifdef _WIN32
#include <QDir>
#include <QFileInfo>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

/// The kinds of file a bounded reader refuses.
enum class SpecialFile
{
    NamedPipe,
    LinkToDevZero,
    TooLarge,
};

/// Puts a file of `kind` at `path`; a too-large one holds `largeBytes` bytes of blank lines.
inline bool makeSpecialFile(SpecialFile kind, const QString &path, qint64 largeBytes)
{
    [[maybe_unused]] const QByteArray name = QFile::encodeName(path);
    switch (kind) {
#ifdef _WIN32
    // Windows puts neither a pipe nor a device at a path inside a folder (its pipes and devices
    // have names of their own, tested apart): a folder stands in, refused as they are. One that
    // an earlier case left there stands in again.
    case SpecialFile::NamedPipe:
    case SpecialFile::LinkToDevZero:
        return QDir().mkdir(path) || QFileInfo(path).isDir();
#else
    case SpecialFile::NamedPipe:
        return mkfifo(name.constData(), 0600) == 0;
    case SpecialFile::LinkToDevZero:
        return symlink("/dev/zero", name.constData()) == 0;
#endif
    case SpecialFile::TooLarge: {
#ifdef _WIN32
        QDir().rmdir(path); // the stand-in folder of an earlier case
#endif
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
               file.write(QByteArray(largeBytes, '\n')) == largeBytes;
    }
    }
    return false;
}

/// Runs `read` on a thread of its own and says whether it ended within ten seconds. A read that
/// blocks on the named pipe at `pipePath` is then set free by a writer that closes at once, so a
/// failing test still ends.
inline bool endsWithoutBlocking(const std::function<void()> &read,
                                [[maybe_unused]] const QString &pipePath = {})
{
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return true;
#ifndef _WIN32
    if (!pipePath.isEmpty()) {
        const int fd = ::open(QFile::encodeName(pipePath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
#endif
    done.wait();
    return false;
}
