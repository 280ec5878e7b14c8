// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

QString canonicalFolder(const QString &programDirectory)
{
    const QString canonical = QFileInfo(programDirectory).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(programDirectory).absoluteFilePath() : canonical;
}

} // namespace

SingleInstance::SingleInstance(const QString &programDirectory, QObject *parent)
    : QObject(parent),
      m_serverName(
          QStringLiteral("mirokasa-") +
          QString::fromLatin1(QCryptographicHash::hash(canonicalFolder(programDirectory).toUtf8(),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(24))),
      m_lock(QDir(programDirectory).filePath(QString::fromUtf16(lockFileName)))
{
    // A running copy's lock is never stale by its age, only when its process is gone.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::acquire()
{
    if (m_lock.isLocked())
        return true;
    // The lock of a killed copy names a process that is gone, and tryLock removes it.
    if (!m_lock.tryLock(0) && m_lock.error() == QLockFile::LockFailedError)
        return false;
    listen();
    return true;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptKnock);
    if (!m_server->listen(m_serverName)) {
        // The socket of a killed copy is left behind; the lock says it is ours now.
        QLocalServer::removeServer(m_serverName);
        m_server->listen(m_serverName);
    }
}

void SingleInstance::acceptKnock()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
        emit activationRequested();
    }
}

bool SingleInstance::activateRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    const bool answered = socket.waitForConnected(1000);
    if (answered)
        socket.disconnectFromServer();
    return answered;
}
