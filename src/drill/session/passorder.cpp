// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session/passorder.h"

// Puts off drawing the pass until plan() is first called, by nextPoem() or answered(), and keeps
// that plan from then on. The const queries look at m_plan directly, so asking for progress cannot
// trigger the draw.
PassOrder::PassOrder(PassSettings settings, Draw draw, RandomSource &random,
                     std::optional<QList<int>> only)
    : m_settings(settings), m_draw(std::move(draw)), m_random(random), m_only(std::move(only))
{
}

PassPlan &PassOrder::plan()
{
    if (!m_plan) {
        QList<bool> eligible = m_draw.eligible();
        if (m_only) {
            QList<bool> within(eligible.size(), false);
            for (int poem : std::as_const(*m_only)) {
                if (poem >= 0 && poem < within.size())
                    within[poem] = true;
            }
            // The cards asked for that the set holds; all of them when it holds none.
            QList<bool> both = within;
            bool any = false;
            for (qsizetype i = 0; i < both.size(); ++i) {
                both[i] = within[i] && eligible[i];
                any = any || both[i];
            }
            // If the set holds 3 and 7, asking for 7 and 9 leaves 7; asking for 9 alone still
            // gives 9, though it lies outside the set.
            eligible = any ? both : within;
        }
        m_plan = PassPlan::draw(eligible, m_draw.weights(), m_settings, m_random);
    }
    return *m_plan;
}

int PassOrder::nextPoem()
{
    return plan().current();
}

QString PassOrder::progressText() const
{
    return m_plan ? m_plan->progressText() : QString();
}
