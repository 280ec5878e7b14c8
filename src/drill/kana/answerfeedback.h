// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// What a typed answer is, against the answer expected, before it is judged.
struct AnswerCheck
{
    enum class Verdict
    {
        Right, ///< the judged characters agree
        Short, ///< fewer characters than the judged length: nothing is judged yet
        Wrong,
    };
    Verdict verdict{Verdict::Wrong};
    int missing{0}; ///< for a short answer, how many characters the judge still needs
    /// The place in the typed text of the first character that does not agree; the typed
    /// text's length when all it has agrees. For a right answer, its length.
    qsizetype firstWrong{0};

    bool operator==(const AnswerCheck &) const = default;
};

/// Checks `typed` as the learner typed it against `expected`, an answer the drill holds
/// normalized, over `judgedLength` characters (all of `expected` when it is shorter), both
/// as the judge compares them (`answerMatches`). The first wrong character is found after the
/// normalization and given as its place in the typed text.
AnswerCheck checkAnswer(const QString &typed, const QString &expected, int judgedLength);

/// The message for an answer that is too short: 「あと N 文字」.
QString stillNeededText(int missing);

/// The statement of the deciding length when 友札判定 makes a card's judged length longer than
/// the chosen one, e.g. 「友札判定：この札は 7 文字で判定します」; empty when it does not.
QString decidingLengthText(int chosenLength, int judgedLength);
