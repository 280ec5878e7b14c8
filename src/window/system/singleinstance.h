// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QPluginLoader>
#include <QString>

#include <functional>
#include <memory>

class ActivationChannel;

/// One running copy per program folder. Two copies on one folder would each save their own
/// scores at close, the last one replacing the other's, and would mix their rows in one log.
///
/// The copy that holds the lock file beside score.dat is the running one; a lock left by a copy
/// that was killed is taken over. Whenever a lock is there already, a start looks at it only
/// while it holds a second, short-lived lock (mirokasa.lock.takeover), so that of several starts
/// at once one takes a stale lock over and the others then find it taken. Once its window is up,
/// the running copy listens on a channel named after the folder, and a second start knocks there so
/// that the running window comes to the front. The channel is a module of its own
/// (mirokasa_activation_module), loaded only then.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    /// The lock's file name in the program folder.
    static constexpr char16_t lockFileName[] = u"mirokasa.lock";
    /// What a second start says.
    static constexpr char16_t alreadyRunningMessage[] = u"ミロカサはすでに起動しています。";

    /// Watches over `programDirectory`, with the channel's module looked for in `moduleDirectory`;
    /// takes nothing yet.
    SingleInstance(const QString &programDirectory, const QString &moduleDirectory,
                   QObject *parent = nullptr);
    /// Lets go of the lock and stops listening.
    ~SingleInstance() override;

    /// Takes the folder for this copy: true when no other live copy holds it. A folder where no
    /// lock can be made at all (read-only) is not guarded, and this copy runs; its save at close
    /// then says why it failed. A lock that names no process (damaged, or dated in the future)
    /// and is not younger than ten seconds, or that is no regular file at all (a folder, a
    /// symbolic link, a pipe; never opened), is taken over when no copy answers at the channel;
    /// when it cannot be removed, `lockProblem` says so. A lock written on another computer is
    /// left alone and named by `otherHost`.
    bool acquire();
    /// As `acquire`, with `meanwhile` run on this thread while a folder without a lock has its
    /// lock made on another: making the lock waits on the disk (the lock is synced to it), and
    /// `meanwhile` can use the processor then. Whatever else is found is decided on this thread
    /// once both are done.
    bool acquireWhile(const std::function<void()> &meanwhile);

    /// After `acquire` failed over a lock written on another computer: that computer's name,
    /// which no process here can be asked about; otherwise empty.
    QString otherHost() const { return m_otherHost; }

    /// After `acquire` failed over a lock of `otherHost`, and the learner said to start anyway:
    /// takes that lock over, unless it has changed meanwhile. False as `acquire` is.
    bool takeOverOtherHost();

    /// After `acquire` failed over a damaged lock that could not be removed: the message naming
    /// it; otherwise empty, and another copy holds the folder.
    QString lockProblem() const { return m_lockProblem; }

    /// For the copy that holds the folder: listens for second starts from now on. False when the
    /// channel's module or the channel itself could not be had; the program runs on without it,
    /// and `channelProblem` says why.
    bool listen();

    /// Why the channel could not be had, for the learner; empty while nothing went wrong.
    QString channelProblem() const { return m_channelProblem; }

    /// For a copy that did not get the folder: asks the running copy to bring its window to the
    /// front; false when it did not answer within a second.
    bool activateRunningCopy();

    /// The channel's name for the folder.
    QString serverName() const { return m_serverName; }

signals:
    /// A second start asked for the window.
    void activationRequested();

private:
    /// What is found at the lock's path.
    enum class Finding
    {
        Taken,     // this copy holds it now (or the folder cannot be guarded)
        Running,   // a live copy of this computer holds it, or one is just making it
        OtherHost, // it names a process of another computer
        Stale,     // it names no process, or is no regular file, and may be taken over
    };

    ActivationChannel *channel();
    Finding look();
    bool takeOver(Finding expected);
    void nameAsDamaged();

    // A lock younger than this may be a starting copy's that it has not yet written.
    static constexpr qint64 freshLockSeconds = 10;
    // The takeover lock is held for a few file operations; one left by a power cut goes after
    // this long, and a start waits this long at most for another start's takeover.
    static constexpr int takeoverStaleMilliseconds = 10000;

    QString m_serverName;
    QString m_lockPath;
    QLockFile m_lock;
    QString m_moduleDirectory;
    QPluginLoader m_channelLoader;
    std::unique_ptr<ActivationChannel> m_channel;
    bool m_channelTried{false};
    QString m_lockProblem;
    QString m_otherHost;
    qint64 m_otherHostProcess{0};
    QString m_channelProblem;
};
