// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/answertally.h"

void AnswerTally::add(const AnswerEvent &event)
{
    const bool known = event.poem >= 0 && event.poem < m_lastShowingMissed.size();
    if (!m_showingOpen || event.poem != m_showingPoem) {
        // A new showing: its card's last showing decides whether it is a retry.
        m_showingOpen = true;
        m_showingPoem = event.poem;
        m_showingMissed = false;
        m_showingRetry = known && m_lastShowingMissed[event.poem];
        if (!m_showingRetry)
            ++m_asked;
    }
    switch (event.result) {
    case AnswerResult::Correct:
        if (m_showingMissed || m_showingRetry)
            ++m_retriedRight;
        else
            ++m_right;
        break;
    case AnswerResult::Wrong:
        // The same wrong text again is the mistake already counted.
        if (!event.repeat)
            ++m_wrong;
        m_showingMissed = true;
        break;
    case AnswerResult::Pass:
        ++m_passes;
        m_showingMissed = true;
        break;
    case AnswerResult::Otetsuki:
        ++m_otetsuki;
        m_showingMissed = true;
        break;
    }
    if (event.result == AnswerResult::Correct || event.result == AnswerResult::Pass) {
        // A retry answered right at once clears the card; anything else leaves it missed.
        if (known)
            m_lastShowingMissed[event.poem] = m_showingMissed;
        m_showingOpen = false;
    }
}

QString retriedRightText(int retriedRight)
{
    if (retriedRight == 0)
        return QString();
    return QStringLiteral("（やり直しで正解 %1）").arg(retriedRight);
}

QString scoreText(int right, int asked, int retriedRight)
{
    return QStringLiteral("正解 %1 / %2").arg(right).arg(asked) + retriedRightText(retriedRight);
}
