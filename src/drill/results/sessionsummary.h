// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/results/runreview.h"

#include <QList>
#include <QtGlobal>

#include <optional>

struct Session;

/// How many of the slowest cards the results list.
inline constexpr int resultsSlowestCount = 5;

/// The figures of a session, as the results screen shows them and the history keeps them.
/// The cards asked and answered right are counted as `AnswerTally` counts them, as the caption
/// does: a showing is asked once it has an answer, a card that comes back after a miss is a
/// retry and not asked again, and a correct answer after a miss is a やり直しで正解.
struct SessionSummary
{
    int asked{0};
    int right{0};        ///< asked showings answered right at the first try
    int retriedRight{0}; ///< every other correct answer
    int wrong{0};        ///< wrong answers, each Enter counted
    int passes{0};
    int otetsuki{0};
    qint64 totalTicks{0};                      ///< the time of every showing, to its last answer
    std::optional<double> meanTicks;           ///< of the correct answers
    std::optional<double> medianTicks;         ///< of the correct answers
    std::optional<double> medianReactionTicks; ///< of the correct answers read at a pace
    QList<SlowAnswer> slowest;                 ///< at most five correct answers, slowest first
    QList<MistakenPoem> mistakes;              ///< every card that went wrong, most often first

    bool operator==(const SessionSummary &) const = default;
};

/// The figures of `answers`, in the order they were given.
SessionSummary summarizeSession(const QList<AnswerEvent> &answers);

/// The figures of a session.
SessionSummary summarizeSession(const Session &session);
