// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

/// How many of the first `length` characters of `typed` agree with `expected`, both normalized
/// by `kanashori`, counting one reading spelled as it sounds as agreeing: where the expected
/// answer has あう (classical あふ, as in あふことの and あふこともがな, read おう), the learner
/// may type あう, おう or おお. Every spelling has the expected one's length, so judged lengths
/// count as before. Stops at the first character that does not agree, or at the end of either text.
qsizetype agreedLength(QStringView typed, QStringView expected, int length);

/// The judge: `typed` and `expected`, both normalized, agree over their first `length`
/// characters as `kanashori` leaves them or spelled as they sound; a text shorter than `length`
/// takes part whole, so a shorter typed answer is wrong.
bool answerMatches(QStringView typed, QStringView expected, int length);

/// The normalized form of a typed text, the same as `kanashori` gives, with the place in the
/// typed text that each of its characters came from.
struct TrackedText
{
    QString text;
    QList<qsizetype> source; ///< for each character of `text`, its place in the typed text
};

/// `kanashori` of `typed`, keeping track of where each character came from.
TrackedText kanashoriTracked(const QString &typed);
