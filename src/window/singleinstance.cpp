// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "activation/activationchannel.h"

namespace {

QString canonicalFolder(const QString &programDirectory)
{
    const QString canonical = QFileInfo(programDirectory).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(programDirectory).absoluteFilePath() : canonical;
}

} // namespace

SingleInstance::SingleInstance(const QString &programDirectory, const QString &moduleDirectory,
                               QObject *parent)
    : QObject(parent),
      m_serverName(
          QStringLiteral("mirokasa-") +
          QString::fromLatin1(QCryptographicHash::hash(canonicalFolder(programDirectory).toUtf8(),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(24))),
      m_lock(QDir(programDirectory).filePath(QString::fromUtf16(lockFileName))),
      // Without a suffix the loader tries the platform's own (.so, .dll, .dylib).
      m_channelLoader(QDir(moduleDirectory).filePath(QStringLiteral("mirokasa_activation_module")))
{
    // A running copy's lock is never stale by its age, only when its process is gone.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (m_lock.isLocked())
        return true;
    // The lock of a killed copy names a process that is gone, and tryLock removes it.
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}

ActivationChannel *SingleInstance::channel()
{
    if (!m_channel) {
        if (auto *module = qobject_cast<ActivationModule *>(m_channelLoader.instance()))
            m_channel = module->createChannel();
    }
    return m_channel.get();
}

bool SingleInstance::listen()
{
    ActivationChannel *activation = channel();
    return activation && activation->listen(m_serverName, [this] { emit activationRequested(); });
}

bool SingleInstance::activateRunningCopy()
{
    ActivationChannel *activation = channel();
    return activation && activation->knock(m_serverName, 1000);
}
