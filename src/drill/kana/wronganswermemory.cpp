// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/wronganswermemory.h"

bool WrongAnswerMemory::raises(const QString &judgedForm, int judgedLength)
{
    // What lies past the judged length was never judged: it makes no new mistake.
    const QString judged = judgedForm.left(judgedLength);
    if (m_given.contains(judged))
        return false;
    m_given.append(judged);
    return true;
}
