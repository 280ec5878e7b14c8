// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/results/sessionsummary.h"

#include "drill/session/session.h"

#include <algorithm>

SessionSummary summarizeSession(const QList<AnswerEvent> &answers)
{
    SessionSummary s;
    bool showingOpen = false;
    bool showingMissed = false;
    qint64 showingTicks = 0;
    qint64 correctTicks = 0;
    int correct = 0;
    for (const AnswerEvent &e : answers) {
        if (!showingOpen)
            ++s.asked;
        showingOpen = true;
        // The ticks run from the card's showing, so its last answer carries the whole time.
        showingTicks = e.ticks;
        switch (e.result) {
        case AnswerResult::Correct:
            if (!showingMissed)
                ++s.right;
            ++correct;
            correctTicks += e.ticks;
            break;
        case AnswerResult::Pass:
            ++s.passes;
            break;
        case AnswerResult::Wrong:
            // The same wrong text again is the mistake already counted.
            if (!e.repeat)
                ++s.wrong;
            showingMissed = true;
            break;
        case AnswerResult::Otetsuki:
            ++s.otetsuki;
            showingMissed = true;
            break;
        }
        if (e.result == AnswerResult::Correct || e.result == AnswerResult::Pass) {
            s.totalTicks += showingTicks;
            showingOpen = false;
            showingMissed = false;
        }
    }
    if (showingOpen)
        s.totalTicks += showingTicks;

    // The review of a run already works out the medians, the slowest and the mistakes.
    const RunSummary review = summarizeAnswers(answers, s.asked);
    s.medianTicks = review.medianTicks;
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
