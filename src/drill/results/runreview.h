// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answerevent.h"

#include <QList>
#include <QString>

#include <optional>

struct PoemRecord;

/// How many of the slowest correct answers the review lists.
inline constexpr int reviewSlowestCount = 10;

/// One correct answer among the slowest of a run.
struct SlowAnswer
{
    int poem{0};                           ///< index of the poem, 0..99
    qint64 ticks{0};                       ///< the answer's time
    std::optional<qint64> reactionTicks{}; ///< read at a pace: from the deciding kana to the key

    bool operator==(const SlowAnswer &) const = default;
};

/// A poem that went wrong in a run, and how often each way.
struct MistakenPoem
{
    int poem{0}; ///< index of the poem, 0..99
    int wrong{0};
    int passes{0};
    int otetsuki{0};

    int total() const { return wrong + passes + otetsuki; }
    bool operator==(const MistakenPoem &) const = default;
};

/// How a card went wrong, each way with its count, e.g. 「不正解 2　パス 1」; the ways that did
/// not happen are left out.
QString mistakeWays(const MistakenPoem &mistake);

/// The figures of one run, as the review shows them.
struct RunSummary
{
    int asked{0};        ///< as `AnswerTally` counts them
    int correct{0};      ///< right at the first try
    int retriedRight{0}; ///< every other correct answer
    int wrong{0};
    int passes{0};
    int otetsuki{0};
    std::optional<double> medianTicks;         ///< of the correct answers
    std::optional<double> medianFirstKeyTicks; ///< of the correct answers that had a keystroke
    std::optional<double> medianReactionTicks; ///< of the correct answers read at a pace
    QList<SlowAnswer> slowest;    ///< at most ten correct answers, slowest first, earlier on a tie
    QList<MistakenPoem> mistakes; ///< most often first, lower index on a tie
};

/// The review's figures of `events`, in their order.
RunSummary summarizeAnswers(const QList<AnswerEvent> &events);

/// Keeps every answer of the run as the engine tells it, and works out the review's figures.
class RunReview : public AnswerListener
{
public:
    void answered(const AnswerEvent &event) override { m_events.append(event); }

    /// The answers so far, in their order.
    const QList<AnswerEvent> &events() const { return m_events; }

    /// The figures of the answers so far.
    RunSummary summary() const { return summarizeAnswers(m_events); }

private:
    QList<AnswerEvent> m_events;
};

/// The review as text, lines ended by "\n": the counts, the medians in seconds, the slowest
/// correct answers with poem number and kimariji, and the poems that went wrong. `poems` gives
/// the numbers and kimariji; it may be empty before a drill has started.
QString reviewText(const RunSummary &summary, const QList<PoemRecord> &poems);
