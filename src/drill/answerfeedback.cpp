// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/answerfeedback.h"

#include "drill/judgedform.h"

#include <algorithm>

// Compares a typed answer with the expected reading over the judged length, and words two short
// hints about that length. Both sides pass through readingEquivalent() before they are compared.
AnswerCheck checkAnswer(const QString &typed, const QString &expected, int judgedLength)
{
    const TrackedText tracked = kanashoriTracked(typed);
    const QString given = readingEquivalent(tracked.text);
    const QString wanted = readingEquivalent(expected);
    // A judgedLength of 7 for a reading of 5 characters needs 5; a negative one needs none.
    const qsizetype needed = std::min<qsizetype>(std::max(judgedLength, 0), wanted.size());

    AnswerCheck check;
    const qsizetype compared = std::min(needed, given.size());
    qsizetype k = 0;
    while (k < compared && given[k] == wanted[k])
        ++k;
    // Here k counts converted characters; source leads back to the typed text.
    check.firstWrong = k < given.size() ? tracked.source[k] : typed.size();
    // Too short wins over a mismatch, which firstWrong still marks.
    if (given.size() < needed) {
        check.verdict = AnswerCheck::Verdict::Short;
        check.missing = int(needed - given.size());
    } else {
        check.verdict = k == needed ? AnswerCheck::Verdict::Right : AnswerCheck::Verdict::Wrong;
        if (check.verdict == AnswerCheck::Verdict::Right)
            check.firstWrong = typed.size();
    }
    return check;
}

QString stillNeededText(int missing)
{
    return QStringLiteral("あと %1 文字").arg(missing);
}

QString decidingLengthText(int chosenLength, int judgedLength)
{
    if (judgedLength <= chosenLength)
        return QString();
    return QStringLiteral("友札判定：この札は %1 文字で判定します").arg(judgedLength);
}
