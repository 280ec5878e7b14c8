// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/answerfeedback.h"

#include "drill/kana/judgedform.h"

#include <algorithm>

// Normalizes the typed text while tracking where each character came from, compares it through the
// judge's own functions, and words the messages about a missing or longer judged length.
AnswerCheck checkAnswer(const QString &typed, const QString &expected, int judgedLength)
{
    const TrackedText tracked = kanashoriTracked(typed);
    const QString &given = tracked.text;
    const qsizetype needed = std::min<qsizetype>(std::max(judgedLength, 0), expected.size());

    AnswerCheck check;
    const qsizetype agreed = agreedLength(given, expected, judgedLength);
    check.firstWrong = agreed < given.size() ? tracked.source[agreed] : typed.size();
    if (answerMatches(given, expected, judgedLength)) {
        check.verdict = AnswerCheck::Verdict::Right;
        // Typing may run on past the judged length, where agreedLength stops, so the place found
        // above would point at a character that is not judged.
        check.firstWrong = typed.size();
    } else if (given.size() < needed) {
        // Length is looked at before correctness, so a short answer is Short even if a character
        // already disagrees; firstWrong still shows where.
        check.verdict = AnswerCheck::Verdict::Short;
        check.missing = int(needed - given.size());
    } else {
        check.verdict = AnswerCheck::Verdict::Wrong;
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
