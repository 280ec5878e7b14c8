// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/messageboxnotifier.h"

#include "base/facts.h"

#include <QCoreApplication>
#include <QTimer>

// Puts messages and questions in boxes over one guarded parent: notify and askYesNoCancel wait in
// a nested event loop on a stack box, while notifyInPassing queues a heap box and returns.
void MessageBoxNotifier::notify(const QString &message)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(programTitle), message, QMessageBox::Ok,
                    m_parent);
    box.exec();
}

void MessageBoxNotifier::notifyInPassing(const QString &message)
{
    // Posted, so that a message from the start comes once the window is up, above it.
    QObject *context =
        m_parent ? static_cast<QObject *>(m_parent.data()) : QCoreApplication::instance();
    // If the context is destroyed before the loop gets here, Qt drops the queued call and no box
    // appears.
    QTimer::singleShot(0, context, [parent = m_parent, message] {
        auto *box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf16(programTitle), message,
                                    QMessageBox::Ok, parent);
        // No pointer to the box is kept, so closing it has to delete it.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
}

QMessageBox::StandardButton MessageBoxNotifier::askYesNoCancel(const QString &question)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(programTitle), question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    // exec() gives a plain int; a result other than Yes or No, such as 0, becomes Cancel, so
    // callers meet just three answers.
    return answer == QMessageBox::Yes || answer == QMessageBox::No
               ? static_cast<QMessageBox::StandardButton>(answer)
               : QMessageBox::Cancel;
}
