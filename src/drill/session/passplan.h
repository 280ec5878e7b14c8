// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answerevent.h"

#include <QList>
#include <QString>

#include <array>

class RandomSource;

/// The lengths a 札流し offers, in the order the learner sees them; 0 is every card of the set.
inline constexpr std::array<int, 4> passCountChoices{10, 20, 50, 0};

/// How a 札流し is set up.
struct PassSettings
{
    int count{0};               ///< cards in the pass; 0, or more than the set holds, is all
    bool repeatMistakes{false}; ///< 間違えた札をもう一度

    bool operator==(const PassSettings &) const = default;
};

/// The order of a 札流し and how far it has gone. Each card is shown once; a showing ends with a
/// correct answer or a pass, and a wrong answer or お手つき keeps the card on screen, as the drill
/// does. With 間違えた札をもう一度, a card whose showing went wrong in any way comes back at the
/// end, again and again, until one showing of it is answered right at once.
class PassPlan
{
public:
    /// A pass over the poems flagged in `eligible`, `settings.count` of them, drawn one after the
    /// other by `weights` as the drill draws its questions, none twice.
    static PassPlan draw(const QList<bool> &eligible, const QList<double> &weights,
                         const PassSettings &settings, RandomSource &random);

    /// A pass in the given order.
    explicit PassPlan(QList<int> order = {}, bool repeatMistakes = false);

    /// The poem on screen; -1 once the pass has ended.
    int current() const;
    bool finished() const { return m_position >= m_order.size(); }

    /// Takes the answer to the current card: a correct answer or a pass moves to the next card.
    void answered(AnswerResult result);

    /// Every showing, planned or come back, in order.
    const QList<int> &order() const { return m_order; }
    /// Showings ended so far.
    int done() const { return int(m_position); }
    /// Showings in all, as known now: those that come back are added as their cards go wrong.
    int total() const { return int(m_order.size()); }
    /// The cards drawn for the pass, before any came back.
    int planned() const { return m_planned; }

    /// The progress for the caption or the result line, e.g. 「12 / 50」: the card on screen
    /// counted from 1; at the end, every showing.
    QString progressText() const;

private:
    QList<int> m_order;
    qsizetype m_position{0};
    int m_planned{0};
    bool m_repeatMistakes{false};
    bool m_showingMissed{false};
};
