// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/singleinstance.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "activation/activationchannel.h"
#include "window/system/moduleloader.h"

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
      m_lockPath(QDir(programDirectory).filePath(QString::fromUtf16(lockFileName))),
      m_lock(m_lockPath), m_moduleDirectory(moduleDirectory)
{
    // A running copy's lock is never stale by its age, only when its process is gone.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    m_lockProblem.clear();
    if (m_lock.isLocked())
        return true;
    // The lock of a killed copy names a process that is gone, and tryLock removes it.
    if (m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError)
        return true;
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock.getLockInfo(&pid, &host, &application))
        return false;
    // A lock that names no process (emptied by a power cut, damaged, a folder in its place) is
    // never stale to QLockFile. A copy that has just made its lock may not have written it yet,
    // and one running answers at the channel; a lock that is neither is taken over.
    const QFileInfo lock(m_lockPath);
    if (lock.lastModified().secsTo(QDateTime::currentDateTime()) < freshLockSeconds)
        return false;
    if (activateRunningCopy())
        return false;
    const bool removed = lock.isDir() ? QDir().rmdir(m_lockPath) : QFile::remove(m_lockPath);
    if (removed && m_lock.tryLock(0))
        return true;
    m_lockProblem =
        QStringLiteral("ロックファイル「%1」が壊れていて、消すこともできませんでした。\n"
                       "ほかにミロカサが動いていなければ、このファイルを消してから起動し直して"
                       "ください。")
            .arg(QDir::toNativeSeparators(m_lockPath));
    return false;
}

ActivationChannel *SingleInstance::channel()
{
    if (!m_channel && !m_channelTried) {
        m_channelTried = true;
        const LoadedModule module = loadModule(
            m_channelLoader, m_moduleDirectory, QStringLiteral("mirokasa_activation_module"),
            MIROKASA_ACTIVATION_MODULE_IID, QStringLiteral("二重起動の知らせ"));
        if (auto *activation = qobject_cast<ActivationModule *>(module.instance))
            m_channel = activation->createChannel();
        else
            m_channelProblem = module.problem;
    }
    return m_channel.get();
}

bool SingleInstance::listen()
{
    ActivationChannel *activation = channel();
    if (!activation)
        return false;
    if (activation->listen(m_serverName, [this] { emit activationRequested(); }))
        return true;
    m_channelProblem = QStringLiteral("二重起動の知らせを受ける窓口「%1」を開けませんでした。\n"
                                      "もう一度起動しても、この画面は前に出てきません。")
                           .arg(m_serverName);
    return false;
}

bool SingleInstance::activateRunningCopy()
{
    ActivationChannel *activation = channel();
    return activation && activation->knock(m_serverName, 1000);
}
