// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answerevent.h"

#include <QList>
#include <QString>

/// The one way a drill counts its answers, wherever a count is shown: the caption, the review,
/// the results and the history.
///
/// A showing of a card begins with its question and ends with a correct answer or a pass. A
/// showing is asked once it has an answer, so the question left on screen at the end is not
/// counted. A showing of a card whose last showing went wrong in any way (a wrong answer, a pass,
/// an お手つき) is a retry: it is not counted as asked again, as a 札流し's card that comes back is
/// the same card. 正解 counts the asked showings answered right at the first try; every other
/// correct answer (after a miss in the same showing, or in a retry) is a やり直しで正解.
/// So 正解 + やり直しで正解 is every correct answer, and 正解 never exceeds 出題.
class AnswerTally
{
public:
    /// Takes the next answer of the drill, in order.
    void add(const AnswerEvent &event);
    /// Forgets every answer: a new drill starts.
    void clear() { *this = AnswerTally(); }

    int asked() const { return m_asked; }
    int right() const { return m_right; }
    int retriedRight() const { return m_retriedRight; }
    int wrong() const { return m_wrong; }
    int passes() const { return m_passes; }
    int otetsuki() const { return m_otetsuki; }

private:
    QList<bool> m_lastShowingMissed = QList<bool>(100, false);
    bool m_showingOpen{false};
    int m_showingPoem{-1};
    bool m_showingRetry{false};
    bool m_showingMissed{false};
    int m_asked{0};
    int m_right{0};
    int m_retriedRight{0};
    int m_wrong{0};
    int m_passes{0};
    int m_otetsuki{0};
};

/// 「（やり直しで正解 1）」, or nothing for none.
QString retriedRightText(int retriedRight);

/// 「正解 9 / 10」, with 「（やり直しで正解 1）」 after it when there was one.
QString scoreText(int right, int asked, int retriedRight);
