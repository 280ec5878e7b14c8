// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/currentkimariji.h"
#include "drill/match/kimarijichange.h"
#include "drill/match/kimarijirunresults.h"
#include "drill/match/matchdeal.h"
#include "drill/poems/poemfile.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

/// One read of the match and what it asks about.
struct KimarijiRead
{
    int poem{-1};                  ///< the card read
    QString kimariji;              ///< its kimariji when it was read, as the field showed it
    QList<KimarijiChange> changes; ///< the kimariji that changed, on the field in field mode
};

/// The 決まり字変化 drill: a match read card by card in the order of its seed, and after each
/// read one answer about the kimariji that changed. It keeps no clock: the window gives the time
/// each answer took.
class KimarijiDrill
{
public:
    struct Options
    {
        bool fieldMode{false}; ///< only the 25 + 25 cards of the field are asked about
        ChangeAnswerLevel level{ChangeAnswerLevel::Typed};
    };

    KimarijiDrill(const QList<PoemRecord> &poems, quint64 seed, Options options);

    const MatchDeal &deal() const { return m_deal; }
    Options options() const { return m_options; }

    /// Reads the next card; nothing when the match is over or the last read is not answered yet.
    std::optional<KimarijiRead> readNext();

    /// Whether the last read waits for its answer.
    bool awaitingAnswer() const { return m_pending.has_value(); }
    /// Whether every card has been read and answered.
    bool finished() const { return !m_pending && m_readCount == m_deal.order.size(); }

    /// The answer to the last read in the drill's level, and the time it took; nothing when no
    /// answer is due or the answer is of another level.
    std::optional<ReadJudgement> answerTyped(const QStringList &typed, qint64 ticks);
    std::optional<ReadJudgement> answerPicked(const QSet<int> &picked, qint64 ticks);
    std::optional<ReadJudgement> answerCount(int count, qint64 ticks);

    /// Each card's kimariji now, empty for a card read.
    const QStringList &currentKimariji() const { return m_current; }
    /// Each card's kimariji now as read aloud, empty for a card read.
    const QStringList &currentSounds() const { return m_sounds; }
    /// Each card's kimariji now as the field shows it: printed, with the sound beside where two
    /// unread cards print the same.
    QStringList shownKimariji() const;
    /// Which cards have been read.
    const QList<bool> &readCards() const { return m_read; }
    /// Whether the drill asks about card `poem`'s changes.
    bool asksAbout(int poem) const;

    const KimarijiRunResults &results() const { return m_results; }

private:
    std::optional<ReadJudgement> answered(ReadJudgement judgement, qint64 ticks);

    CurrentKimariji m_rule;
    MatchDeal m_deal;
    Options m_options;
    QList<bool> m_read;
    QStringList m_current;
    QStringList m_sounds;
    qsizetype m_readCount{0};
    std::optional<KimarijiRead> m_pending;
    KimarijiRunResults m_results;
};
