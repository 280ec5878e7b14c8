// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/singleinstance.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <thread>

#include "activation/activationchannel.h"
#include "window/system/moduleloader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

namespace {

QString canonicalFolder(const QString &programDirectory)
{
    const QString canonical = QFileInfo(programDirectory).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(programDirectory).absoluteFilePath() : canonical;
}

// What is at a path, as far as a lock goes: a symbolic link counts as no regular file, whatever
// it leads to, a dangling one too.
enum class Kind
{
    Absent,
    RegularFile,
    Other
};

Kind kindAt(const QString &path)
{
    const QFileInfo found(path);
    if (found.isSymbolicLink() || found.isJunction())
        return Kind::Other;
    if (!found.exists())
        return Kind::Absent;
    return found.isFile() ? Kind::RegularFile : Kind::Other;
}

// Removes what is at `path` without opening it: a link itself, not what it leads to.
bool removeFound(const QString &path)
{
    const QFileInfo found(path);
    if (found.isDir() && !found.isSymbolicLink() && !found.isJunction())
        return QDir().rmdir(path);
    return QFile::remove(path);
}

// Whether a process of that number exists on this computer, whatever program it runs.
// This computer as a lock names it: QLockFile writes COMPUTERNAME on Windows, which is not the
// host name QSysInfo gives there (upper case, and without the domain), and the host name elsewhere.
QString lockHostName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

bool processExists(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef _WIN32
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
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
    m_otherHost.clear();
    if (m_lock.isLocked())
        return true;
    const Kind kind = kindAt(m_lockPath);
    // No lock yet: the lock's own exclusive creation decides between starts at once.
    if (kind == Kind::Absent && (m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError))
        return true;
    // The lock of a copy that runs here: a second start only reads it, and touches no file.
    qint64 pid = 0;
    QString host;
    QString application;
    if (kind == Kind::RegularFile && m_lock.getLockInfo(&pid, &host, &application) &&
        (host.isEmpty() || host == lockHostName()) && processExists(pid)) {
        // QLockFile still tells a process of another program under that number from a copy.
        return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
    }
    return takeOver(Finding::Stale);
}

bool SingleInstance::acquireWhile(const std::function<void()> &meanwhile)
{
    // Only the lock's exclusive creation in a folder that has none goes to the other thread; a
    // running copy, a stale lock and the channel are this thread's, in acquire.
    bool made = false;
    std::thread maker([this, &made] {
        made = !m_lock.isLocked() && kindAt(m_lockPath) == Kind::Absent && m_lock.tryLock(0);
    });
    if (meanwhile)
        meanwhile();
    maker.join();
    return made || acquire();
}

bool SingleInstance::takeOverOtherHost()
{
    if (m_otherHost.isEmpty())
        return acquire();
    return takeOver(Finding::OtherHost);
}

SingleInstance::Finding SingleInstance::look()
{
    switch (kindAt(m_lockPath)) {
    case Kind::Absent:
        // Gone meanwhile; failing, another start has just made it.
        return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError ? Finding::Taken
                                                                                 : Finding::Running;
    case Kind::Other:
        // A pipe would keep a reader waiting for a writer, and a link may lead to one: neither is
        // opened, and no copy of the program makes either.
        return Finding::Stale;
    case Kind::RegularFile:
        break;
    }
    // The lock of a killed copy names a process that is gone, and tryLock removes it.
    if (m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError)
        return Finding::Taken;
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock.getLockInfo(&pid, &host, &application)) {
        // No process of another computer can be asked whether it is still running.
        if (!host.isEmpty() && host != lockHostName()) {
            m_otherHost = host;
            m_otherHostProcess = pid;
            return Finding::OtherHost;
        }
        return Finding::Running;
    }
    // A lock that names no process (emptied by a power cut, damaged) is never stale to QLockFile.
    // A copy that has just made its lock may not have written it yet; a date in the future is a
    // clock put back or another computer's, and says nothing of a start under way.
    const qint64 age = QFileInfo(m_lockPath).lastModified().secsTo(QDateTime::currentDateTime());
    return age >= 0 && age < freshLockSeconds ? Finding::Running : Finding::Stale;
}

bool SingleInstance::takeOver(Finding expected)
{
    const QString seenHost = m_otherHost;
    const qint64 seenProcess = m_otherHostProcess;
    m_otherHost.clear();
    // Starts at once each look at the lock in turn, so that a lock one of them has just made is
    // never removed by another that found the stale one before it.
    const QString guardPath = m_lockPath + QStringLiteral(".takeover");
    if (kindAt(guardPath) == Kind::Other)
        removeFound(guardPath);
    QLockFile guard(guardPath);
    guard.setStaleLockTime(takeoverStaleMilliseconds);
    // Tried once, never waited for: a guard another start holds is that start taking the folder
    // over, and it is the running copy (a guard left by a killed start is stale and taken).
    if (!guard.tryLock(0) && guard.error() == QLockFile::LockFailedError)
        return false;
    // A folder where the guard cannot be made is one where no lock can be removed either.
    switch (look()) {
    case Finding::Taken:
        return true;
    case Finding::Running:
        return false;
    case Finding::OtherHost:
        // Only the lock the learner was asked about, and said to start over.
        if (expected != Finding::OtherHost || m_otherHost != seenHost ||
            m_otherHostProcess != seenProcess)
            return false;
        m_otherHost.clear();
        break;
    case Finding::Stale:
        // One running answers at the channel, whatever has become of its lock.
        if (activateRunningCopy())
            return false;
        break;
    }
    if (!removeFound(m_lockPath)) {
        nameAsDamaged();
        return false;
    }
    // Failing, a start that found no lock has just made its own.
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}

void SingleInstance::nameAsDamaged()
{
    m_lockProblem =
        QStringLiteral("ロックファイル「%1」が壊れていて、消すこともできませんでした。\n"
                       "ほかにミロカサが動いていなければ、このファイルを消してから起動し直して"
                       "ください。")
            .arg(QDir::toNativeSeparators(m_lockPath));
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
