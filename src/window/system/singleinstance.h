// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QPluginLoader>
#include <QString>

#include <memory>

class ActivationChannel;

/// One running copy per program folder. Two copies on one folder would each save their own
/// scores at close, the last one replacing the other's, and would mix their rows in one log.
///
/// The copy that holds the lock file beside score.dat is the running one; a lock left by a copy
/// that was killed is taken over. Once its window is up, the running copy listens on a channel
/// named after the folder, and a second start knocks there so that the running window comes to
/// the front. The channel is a module of its own (mirokasa_activation_module), loaded only then.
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
    /// then says why it failed. A lock that names no process and whose channel no copy answers
    /// is taken over; when it cannot be removed, `lockProblem` says so.
    bool acquire();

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
    ActivationChannel *channel();

    // A lock younger than this may be a starting copy's that it has not yet written.
    static constexpr qint64 freshLockSeconds = 10;

    QString m_serverName;
    QString m_lockPath;
    QLockFile m_lock;
    QString m_moduleDirectory;
    QPluginLoader m_channelLoader;
    std::unique_ptr<ActivationChannel> m_channel;
    bool m_channelTried{false};
    QString m_lockProblem;
    QString m_channelProblem;
};
