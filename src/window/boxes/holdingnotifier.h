// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/notifier.h"
#include "window/boxes/questioner.h"

#include <functional>

/// The message boxes of another notifier and questioner, with word before each box opens and
/// after it closes, so that the drill holds the question's time while the box is up. A notifier
/// whose boxes outlive `notify` tells of them itself (`MessageBoxNotifier::setBoxOpened`).
class HoldingNotifier : public Notifier, public Questioner
{
public:
    /// `held(true)` before a box, `held(false)` after it.
    HoldingNotifier(Notifier &notifier, Questioner &questioner, std::function<void(bool)> held)
        : m_notifier(notifier), m_questioner(questioner), m_held(std::move(held))
    {
    }

    void notify(const QString &message) override;
    /// Holds nothing: the box in passing leaves the question open.
    void notifyInPassing(const QString &message) override { m_notifier.notifyInPassing(message); }
    /// Holds from the question until its answer.
    void askYesNo(const QString &question, std::function<void(bool)> answered) override;

private:
    Notifier &m_notifier;
    Questioner &m_questioner;
    std::function<void(bool)> m_held;
};
