// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session/passplan.h"

#include "drill/randomsource.h"

#include <cmath>

namespace {

// The drill's draw over running sums: the lowest poem whose sum reaches r = ⌊total × u⌋, and the
// first poem still left when r is 0 with nothing weighed before it.
int drawOne(const QList<double> &weights, const QList<bool> &left, RandomSource &random)
{
    double total = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        if (left[i])
            total += weights[i];
    }
    // Weights 2, 3 and 5 with a fraction of 0.45 give r = 4; the running sums 2 and 5 reach it at
    // the second poem.
    const double r = std::floor(total * random.fraction());
    double sum = 0;
    int first = -1;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        if (!left[i])
            continue;
        if (first < 0)
            first = int(i);
        sum += weights[i];
        if (sum >= r)
            return int(i);
    }
    // This is -1 only when no poem is left; draw() stops at the number available, so it does not
    // meet that case.
    return first;
}

} // namespace

PassPlan PassPlan::draw(const QList<bool> &eligible, const QList<double> &weights,
                        const PassSettings &settings, RandomSource &random)
{
    QList<bool> left(weights.size(), false);
    int available = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        // Flags missing from a shorter `eligible` count as false, and those beyond the weights are
        // ignored.
        left[i] = eligible.value(i, false);
        available += left[i] ? 1 : 0;
    }
    const int count =
        settings.count <= 0 || settings.count > available ? available : settings.count;
    QList<int> order;
    order.reserve(count);
    while (order.size() < count) {
        const int poem = drawOne(weights, left, random);
        order.append(poem);
        // Crossing the poem off prevents a second draw and takes its weight out of the next total.
        left[poem] = false;
    }
    return PassPlan(order, settings.repeatMistakes);
}

PassPlan::PassPlan(QList<int> order, bool repeatMistakes)
    : m_order(std::move(order)), m_planned(int(m_order.size())), m_repeatMistakes(repeatMistakes)
{
}

int PassPlan::current() const
{
    return finished() ? -1 : m_order[m_position];
}

void PassPlan::answered(AnswerResult result)
{
    if (finished())
        return;
    switch (result) {
    case AnswerResult::Wrong:
    case AnswerResult::Otetsuki:
        // The position stays, but the miss is remembered, so a later correct answer still brings
        // the card back.
        m_showingMissed = true;
        return;
    case AnswerResult::Pass:
        m_showingMissed = true;
        break;
    case AnswerResult::Correct:
        break;
    }
    if (m_showingMissed && m_repeatMistakes)
        m_order.append(m_order[m_position]);
    m_showingMissed = false;
    ++m_position;
}

QString PassPlan::progressText() const
{
    // Three cards start at 1 / 3 and end at 3 / 3; without the check the end would read 4 / 3.
    const qsizetype shown = finished() ? m_order.size() : m_position + 1;
    return QStringLiteral("%1 / %2").arg(shown).arg(m_order.size());
}
