// SPDX-License-Identifier: GPL-3.0-or-later
#include "activation/localsocketchannel.h"

#include <QLocalServer>
#include <QLocalSocket>

// A knock is nothing but a local-socket connection: the listener takes the connection itself as
// the message, hangs up and calls back, and no bytes pass either way.
LocalSocketChannel::~LocalSocketChannel()
{
    if (m_server)
        m_server->close();
}

bool LocalSocketChannel::listen(const QString &name, std::function<void()> knocked)
{
    // A later call changes neither name nor callback and tries nothing again: after a failed first
    // call it returns false.
    if (m_server)
        return m_server->isListening();
    m_knocked = std::move(knocked);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            // Connected before the hang-up, since the socket may disconnect at once and would then
            // miss its deletion.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            if (m_knocked)
                m_knocked();
        }
    });
    if (m_server->listen(name))
        return true;
    // The socket of a killed copy is left behind; the lock file says the folder is ours now.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool LocalSocketChannel::knock(const QString &name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // Blocks the calling thread for up to timeoutMs; being connected already counts as the answer.
    const bool answered = socket.waitForConnected(timeoutMs);
    if (answered)
        socket.disconnectFromServer();
    return answered;
}

std::unique_ptr<ActivationChannel> LocalSocketModule::createChannel()
{
    return std::make_unique<LocalSocketChannel>();
}
