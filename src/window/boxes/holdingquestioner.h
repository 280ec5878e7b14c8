// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/boxes/questioner.h"

class DialogHold;

/// The questions of a questioner whose boxes the window does not see (one given from outside,
/// such as a test's), each held in the window's one count of open boxes from the question until
/// its answer, as a box the window shows itself is held while it is up.
class HoldingQuestioner : public Questioner
{
public:
    HoldingQuestioner(Questioner &questioner, DialogHold &hold)
        : m_questioner(questioner), m_hold(hold)
    {
    }

    /// Holds from the question until its answer.
    void askYesNo(const QString &question, std::function<void(bool)> answered) override;

private:
    Questioner &m_questioner;
    DialogHold &m_hold;
};
