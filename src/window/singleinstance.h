// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

/// One running copy per program folder. Two copies on one folder would each save their own
/// scores at close, the last one replacing the other's, and would mix their rows in one log.
///
/// The copy that holds the lock file beside score.dat is the running one; a lock left by a copy
/// that was killed is taken over. The running copy listens on a local socket named after the
/// folder, and a second start knocks there so that the running window comes to the front.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    /// The lock's file name in the program folder.
    static constexpr char16_t lockFileName[] = u"mirokasa.lock";
    /// What a second start says.
    static constexpr char16_t alreadyRunningMessage[] = u"ミロカサはすでに起動しています。";

    /// Watches over `programDirectory`; takes nothing yet.
    explicit SingleInstance(const QString &programDirectory, QObject *parent = nullptr);
    /// Lets go of the lock and stops listening.
    ~SingleInstance() override;

    /// Takes the folder for this copy: true when no other live copy holds it. A folder where no
    /// lock can be made at all (read-only) is not guarded, and this copy runs; its save at close
    /// then says why it failed.
    bool acquire();

    /// For a copy that did not get the folder: asks the running copy to bring its window to the
    /// front; false when it did not answer within a second.
    bool activateRunningCopy() const;

    /// The local socket's name for the folder.
    QString serverName() const { return m_serverName; }

signals:
    /// A second start asked for the window.
    void activationRequested();

private:
    void listen();
    void acceptKnock();

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer *m_server{nullptr};
};
