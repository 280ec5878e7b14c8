// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boxes/holdingquestioner.h"

#include "window/boxes/dialoghold.h"

// Counts a question as an open box in DialogHold until it is answered.
void HoldingQuestioner::askYesNo(const QString &question, std::function<void(bool)> answered)
{
    const int asked = m_hold.holdUnseen();
    m_questioner.askYesNo(question,
                          [hold = &m_hold, asked, answered = std::move(answered)](bool yes) {
                              // Released before answered runs, with the value that holdUnseen
                              // returned.
                              hold->releaseUnseen(asked);
                              answered(yes);
                          });
}
