// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/kimarijichange.h"

#include <QList>
#include <QtGlobal>

/// What a run of 決まり字変化 came to, for the results screen and the history: the match it played
/// (its seed replays it), how far it went, the changes caught, missed and mistaken, and the time.
struct KimarijiRunResults
{
    quint64 seed{0};
    bool fieldMode{false};
    ChangeAnswerLevel level{ChangeAnswerLevel::Typed};
    int cards{0}; ///< cards in the match
    int reads{0}; ///< cards read and answered
    int asked{0}; ///< changes there were to catch
    int caught{0};
    int missed{0};
    int mistaken{0};
    qint64 ticks{0};                       ///< time the answers took, in 10 ms ticks
    QList<KimarijiChange> missedChanges;   ///< in the order they came
    QList<MistakenAnswer> mistakenAnswers; ///< in the order they came

    /// Whether every card was read and answered.
    bool complete() const { return cards > 0 && reads == cards; }
};
