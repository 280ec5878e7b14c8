// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/answerevent.h"

namespace {

// Translates an answer's result to its stored key and back, and to the label shown. The way back
// tries this table's entries through answerResultKey(), so each key is spelled only once; a result
// missing here could be stored but not read back.
constexpr AnswerResult allResults[] = {AnswerResult::Correct, AnswerResult::Wrong,
                                       AnswerResult::Pass, AnswerResult::Otetsuki};

} // namespace

QString answerResultKey(AnswerResult result)
{
    switch (result) {
    case AnswerResult::Correct:
        return QStringLiteral("correct");
    case AnswerResult::Wrong:
        return QStringLiteral("wrong");
    case AnswerResult::Pass:
        return QStringLiteral("pass");
    case AnswerResult::Otetsuki:
        return QStringLiteral("otetsuki");
    }
    // A value outside the enum must not get here: reaching this is undefined behaviour.
    Q_UNREACHABLE();
}

std::optional<AnswerResult> answerResultFromKey(QStringView key)
{
    for (const AnswerResult result : allResults) {
        // The match is exact, so "Correct" names no result.
        if (answerResultKey(result) == key)
            return result;
    }
    return std::nullopt;
}

QString answerResultLabel(AnswerResult result)
{
    switch (result) {
    case AnswerResult::Correct:
        return QStringLiteral("正解");
    case AnswerResult::Wrong:
        return QStringLiteral("不正解");
    case AnswerResult::Pass:
        return QStringLiteral("パス");
    case AnswerResult::Otetsuki:
        return QStringLiteral("お手つき");
    }
    Q_UNREACHABLE();
}
