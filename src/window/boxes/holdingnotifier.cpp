// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boxes/holdingnotifier.h"

// Reports a hold through m_held around the boxes that another notifier and questioner open.
void HoldingNotifier::notify(const QString &message)
{
    m_held(true);
    m_notifier.notify(message);
    m_held(false);
}

void HoldingNotifier::askYesNo(const QString &question, std::function<void(bool)> answered)
{
    m_held(true);
    // held is a copy, so the answer does not need this object.
    m_questioner.askYesNo(question, [held = m_held, answered = std::move(answered)](bool yes) {
        held(false);
        answered(yes);
    });
}
