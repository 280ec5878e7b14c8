// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/results/sessionsummary.h"

#include "drill/answertally.h"
#include "drill/session/session.h"

#include <algorithm>

SessionSummary summarizeSession(const QList<AnswerEvent> &answers)
{
    SessionSummary s;
    bool showingOpen = false;
    qint64 showingTicks = 0;
    qint64 correctTicks = 0;
    int correct = 0;
    for (const AnswerEvent &e : answers) {
        showingOpen = true;
        // The ticks run from the card's showing, so its last answer carries the whole time.
        showingTicks = e.ticks;
        if (e.result == AnswerResult::Correct) {
            ++correct;
            correctTicks += e.ticks;
        }
        if (e.result == AnswerResult::Correct || e.result == AnswerResult::Pass) {
            s.totalTicks += showingTicks;
            showingOpen = false;
        }
    }
    if (showingOpen)
        s.totalTicks += showingTicks;

    // The review of a run already counts the answers and works out the medians, the slowest and
    // the mistakes.
    const RunSummary review = summarizeAnswers(answers);
    s.asked = review.asked;
    s.right = review.correct;
    s.retriedRight = review.retriedRight;
    s.wrong = review.wrong;
    s.passes = review.passes;
    s.otetsuki = review.otetsuki;
    s.medianTicks = review.medianTicks;
    s.medianReactionTicks = review.medianReactionTicks;
    if (correct > 0)
        s.meanTicks = double(correctTicks) / correct;
    s.slowest =
        review.slowest.first(std::min<qsizetype>(review.slowest.size(), resultsSlowestCount));
    s.mistakes = review.mistakes;
    return s;
}

SessionSummary summarizeSession(const Session &session)
{
    return summarizeSession(session.answers);
}
