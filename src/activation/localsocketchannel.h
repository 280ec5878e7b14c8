// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "activation/activationchannel.h"

#include <QObject>

class QLocalServer;

/// The activation channel over a local socket (a Unix socket, or a named pipe on Windows) that only
/// the same user can reach.
class LocalSocketChannel : public QObject, public ActivationChannel
{
    Q_OBJECT

public:
    ~LocalSocketChannel() override;

    bool listen(const QString &name, std::function<void()> knocked) override;
    bool knock(const QString &name, int timeoutMs) override;

private:
    QLocalServer *m_server{nullptr};
    std::function<void()> m_knocked;
};

/// The activation module as a Qt plugin, handing out local-socket channels.
class LocalSocketModule : public QObject, public ActivationModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MIROKASA_ACTIVATION_MODULE_IID)
    Q_INTERFACES(ActivationModule)

public:
    std::unique_ptr<ActivationChannel> createChannel() override;
};
