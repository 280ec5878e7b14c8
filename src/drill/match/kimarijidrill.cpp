// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/match/kimarijidrill.h"

// Plays one match card by card. readNext takes the next card, works out the texts over the cards
// left and keeps the changes as the pending question. The answer method of the drill's level
// judges it, and answered adds the judgement to the results and clears the question, so reads and
// answers alternate. The initialisers rely on the members' declaration order, since the first
// texts need m_rule and m_read.
KimarijiDrill::KimarijiDrill(const QList<PoemRecord> &poems, quint64 seed, Options options)
    : m_rule(poems), m_deal(dealMatch(seed, static_cast<int>(poems.size()))), m_options(options),
      m_read(poems.size(), false), m_current(m_rule.texts(m_read)),
      m_sounds(m_rule.soundTexts(m_read))
{
    m_results.seed = seed;
    m_results.fieldMode = options.fieldMode;
    m_results.level = options.level;
    m_results.cards = static_cast<int>(poems.size());
}

QStringList KimarijiDrill::shownKimariji() const
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::shownKimariji(m_current, m_sounds);
}

bool KimarijiDrill::asksAbout(int poem) const
{
    return !m_options.fieldMode || m_deal.onField(poem);
}

std::optional<KimarijiRead> KimarijiDrill::readNext()
{
    if (m_pending || m_readCount >= m_deal.order.size())
        return std::nullopt;
    const int poem = m_deal.order[m_readCount++];
    // Taken before the card is marked read, because a read card's text is empty.
    KimarijiRead read{poem, shownKimariji().value(poem), {}};
    m_read[poem] = true;
    const QStringList before = m_current;
    m_current = m_rule.texts(m_read);
    m_sounds = m_rule.soundTexts(m_read);
    QList<bool> asked(m_read.size(), false);
    // Cards already read are left out, the one just read among them, so its own text emptying does
    // not count as a change.
    for (qsizetype i = 0; i < asked.size(); ++i)
        asked[i] = !m_read[i] && asksAbout(static_cast<int>(i));
    read.changes = kimarijiChanges(before, m_current, asked);
    m_pending = read;
    return read;
}

std::optional<ReadJudgement> KimarijiDrill::answerTyped(const QStringList &typed, qint64 ticks)
{
    if (!m_pending || m_options.level != ChangeAnswerLevel::Typed)
        return std::nullopt;
    return answered(judgeTyped(m_pending->changes, typed, m_current, m_sounds), ticks);
}

std::optional<ReadJudgement> KimarijiDrill::answerPicked(const QSet<int> &picked, qint64 ticks)
{
    if (!m_pending || m_options.level != ChangeAnswerLevel::Picked)
        return std::nullopt;
    return answered(judgePicked(m_pending->changes, picked, shownKimariji()), ticks);
}

std::optional<ReadJudgement> KimarijiDrill::answerCount(int count, qint64 ticks)
{
    if (!m_pending || m_options.level != ChangeAnswerLevel::Count)
        return std::nullopt;
    return answered(judgeCount(m_pending->changes, count), ticks);
}

std::optional<ReadJudgement> KimarijiDrill::answered(ReadJudgement judgement, qint64 ticks)
{
    // The last card is finished only here: after readNext m_readCount already equals the deck
    // size, but the open question still holds finished() at false.
    m_pending.reset();
    ++m_results.reads;
    m_results.asked += judgement.asked;
    m_results.caught += judgement.caught;
    m_results.missed += judgement.missed;
    m_results.mistaken += judgement.mistaken;
    m_results.ticks += std::max<qint64>(ticks, 0);
    m_results.missedChanges.append(judgement.missedChanges);
    m_results.mistakenAnswers.append(judgement.mistakenAnswers);
    return judgement;
}
