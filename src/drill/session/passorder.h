// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/questionorder.h"
#include "drill/session/passplan.h"

#include <QList>

#include <functional>
#include <optional>

class RandomSource;

/// The questions of a 札流し as the engine asks them: the pass is drawn when its first question is
/// due, from the cards and weights of the drill as they are then, and each answer moves it on.
class PassOrder : public QuestionOrder
{
public:
    /// Where the pass's cards come from: which poems may be drawn and their weights, read when
    /// the first question is due.
    struct Draw
    {
        std::function<QList<bool>()> eligible;
        std::function<QList<double>()> weights;
    };

    /// A pass set up by `settings`; with `only` given, over those poems alone (each 0..99) within
    /// the drill's set.
    PassOrder(PassSettings settings, Draw draw, RandomSource &random,
              std::optional<QList<int>> only = std::nullopt);

    int nextPoem() override;
    QString progressText() const override;

    /// Takes the answer to the card on screen.
    void answered(AnswerResult result) { plan().answered(result); }
    /// Whether every showing of the pass has ended.
    bool finished() const { return m_plan && m_plan->finished(); }
    const PassSettings &settings() const { return m_settings; }
    /// Whether the pass is over the poems it was given alone, as 間違えた札だけ is.
    bool overGivenPoems() const { return m_only.has_value(); }
    /// The cards drawn, before any came back; 0 before the first question.
    int planned() const { return m_plan ? m_plan->planned() : 0; }

private:
    PassPlan &plan();

    PassSettings m_settings;
    Draw m_draw;
    RandomSource &m_random;
    std::optional<QList<int>> m_only;
    std::optional<PassPlan> m_plan;
};
