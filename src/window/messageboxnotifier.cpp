// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/messageboxnotifier.h"

#include "base/facts.h"

void MessageBoxNotifier::notify(const QString &message)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(programTitle), message, QMessageBox::Ok,
                    m_parent);
    box.exec();
}

QMessageBox::StandardButton MessageBoxNotifier::askYesNoCancel(const QString &question)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(programTitle), question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    return answer == QMessageBox::Yes || answer == QMessageBox::No
               ? static_cast<QMessageBox::StandardButton>(answer)
               : QMessageBox::Cancel;
}
