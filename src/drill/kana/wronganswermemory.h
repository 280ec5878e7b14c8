// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// The wrong answers given to the card on screen, so that the same mistake entered again does
/// not raise its weight a second time: the learner pressed Enter twice, not missed twice.
class WrongAnswerMemory
{
public:
    /// Whether a wrong answer raises the weight: the first time its judged characters (the
    /// judged form's first `judgedLength`) are given to this card, and never again.
    bool raises(const QString &judgedForm, int judgedLength);
    /// A new card is on screen.
    void clear() { m_given.clear(); }

private:
    QStringList m_given;
};
