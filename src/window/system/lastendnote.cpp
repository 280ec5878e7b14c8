// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/lastendnote.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

namespace {

// The name comes from the folder's resolved path, so a start through a symbolic link finds the
// same note. A folder that cannot be resolved is named by its absolute path.
QString notePath(const QString &programDirectory)
{
    const QFileInfo folder(programDirectory);
    const QString canonical = folder.canonicalFilePath();
    const QByteArray key = (canonical.isEmpty() ? folder.absoluteFilePath() : canonical).toUtf8();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(
            QStringLiteral("last-end-%1.note")
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24))));
}

QStringList readNote(const QString &path)
{
    QFile file(path);
    QStringList messages;
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return messages;
    QDataStream in(&file);
    // Reader and writer fix the same stream format, so a note stays readable when the next start
    // uses another Qt 6.
    in.setVersion(QDataStream::Qt_6_0);
    in >> messages;
    return in.status() == QDataStream::Ok ? messages : QStringList{};
}

} // namespace

void keepForNextStart(const QString &programDirectory, const QString &message)
{
    // Standard error comes first, since every step after it depends on the disk and may fail.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    const QString path = notePath(programDirectory);
    // The file is rewritten whole, so earlier messages are read back first: a second failure
    // leaves a note of two.
    QStringList messages = readNote(path);
    messages.append(message);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return; // said on standard error; nowhere else is left to say it
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << messages;
}

QString takeLastEndNote(const QString &programDirectory)
{
    const QString path = notePath(programDirectory);
    const QStringList messages = readNote(path);
    // Removed even when it could not be read, so a damaged note is not met again at the next
    // start.
    QFile::remove(path);
    QStringList said;
    for (const QString &message : messages)
        said.append(QStringLiteral("前回の終了時に") + message);
    return said.join(QStringLiteral("\n\n"));
}
