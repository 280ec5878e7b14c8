// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/holdingnotifier.h"

void HoldingNotifier::notify(const QString &message)
{
    // The hold spans the whole call: set before the message, lifted once `notify` returns.
    m_held(true);
    m_notifier.notify(message);
    m_held(false);
}

QMessageBox::StandardButton HoldingNotifier::askYesNoCancel(const QString &question)
{
    m_held(true);
    // Kept in a local so the hold is lifted before returning.
    const QMessageBox::StandardButton answer = m_questioner.askYesNoCancel(question);
    m_held(false);
    return answer;
}
