// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

/// How one answer ended.
enum class AnswerResult
{
    Correct,
    Wrong,
    Pass,
    Otetsuki, ///< the hand moved before the deciding kana was read
};

/// The name a result is stored as: "correct", "wrong", "pass" or "otetsuki".
QString answerResultKey(AnswerResult result);
/// The result a stored key names; nothing for a key that names none.
std::optional<AnswerResult> answerResultFromKey(QStringView key);
/// The result as the learner reads it: 正解, 不正解, パス or お手つき.
QString answerResultLabel(AnswerResult result);

/// One answer as the drill judged it, for whoever keeps or shows the run.
struct AnswerEvent
{
    int poem{0}; ///< index of the poem asked, 0..99
    AnswerResult result{AnswerResult::Wrong};
    QString typed;                       ///< the answer box's text as judged; empty for a pass
    qint64 ticks{0};                     ///< the answer's time in 10 ms ticks, as the log shows it
    std::optional<qint64> firstKeyTicks; ///< ticks to the first keystroke, when there was one
    std::optional<qint64> reactionTicks; ///< reading pace: from the deciding kana to the first key
    double weightBefore{0};
    double weightAfter{0};
    /// The same wrong text entered again for the card on screen: it stays a row of the log, but
    /// is one mistake, not two, and is counted nowhere.
    bool repeat{false};
};

/// Told of every judged answer and every pass, right after the weight has changed and before the
/// pause that follows: what it writes then is on disk before the next question shows.
class AnswerListener
{
public:
    virtual ~AnswerListener() = default;
    virtual void answered(const AnswerEvent &event) = 0;
};
