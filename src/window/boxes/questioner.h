// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QString;

/// Asks the user a question that is answered はい or いいえ, without waiting for the answer.
class Questioner
{
public:
    virtual ~Questioner() = default;

    /// Asks `question` and returns at once; `answered(true)` is called for はい and
    /// `answered(false)` for いいえ, Escape or a box closed some other way, once.
    virtual void askYesNo(const QString &question, std::function<void(bool)> answered) = 0;
};
