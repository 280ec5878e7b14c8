// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include "drill/mode.h"

class QString;

/// What the drill shows in the window.
class DrillView
{
public:
    virtual ~DrillView() = default;

    virtual void setCaption(const QString &caption) = 0;
    /// Sets the result line; it is painted in the window's next frame.
    virtual void setResultLine(const QString &text) = 0;
    /// Shows a question: as it is in upper-phrase mode, as a vertical card in lower-phrase mode.
    virtual void showQuestion(const QString &question, Mode mode) = 0;
    /// Shows a read upper phrase whole once it was answered, its first `decidedLength`
    /// characters (up to the deciding kana) marked as the kimariji.
    virtual void showDecidedQuestion(const QString &question, int decidedLength) = 0;
    virtual void clearAnswer() = 0;
    /// Marks the character at `position` of the text left in the answer box, the first that
    /// went wrong; nothing by default.
    virtual void markAnswerAt(qsizetype position) { Q_UNUSED(position); }
    /// The drill has begun: what it asks takes the place of what came before it, for the rest of
    /// the run.
    virtual void showDrill() = 0;
};
