// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

/// One card whose kimariji a read changed: before it and after, as the card prints them.
struct KimarijiChange
{
    int poem{-1};
    QString before;
    QString after;

    bool operator==(const KimarijiChange &) const = default;
};

/// An answer that named no change: the text typed (empty when a card was picked or a count said
/// too many), the card it named (-1 for none) and that card's kimariji now.
struct MistakenAnswer
{
    QString typed;
    int poem{-1};
    QString current;

    bool operator==(const MistakenAnswer &) const = default;
};

/// How the learner answers after each read.
enum class ChangeAnswerLevel
{
    Typed,  ///< types each new kimariji
    Picked, ///< picks the changed cards
    Count,  ///< says how many cards changed (「決まり字が変わった札は何枚？」)
};

/// The judgement of one answer. `missedChanges` are the changes not caught, shown with their old
/// and new kimariji side by side; at the count level a wrong count shows them all.
struct ReadJudgement
{
    int asked{0}; ///< changes there were
    int caught{0};
    int missed{0};
    int mistaken{0};
    QList<KimarijiChange> missedChanges;
    QList<MistakenAnswer> mistakenAnswers;

    bool right() const { return missed == 0 && mistaken == 0; }
};

/// The changes from `before` to `after` (each card's kimariji, empty for a read card), among the
/// cards `asked` flags (every card when it is empty). A kimariji that empties is not a change:
/// the card was read, or it is the last one left, decided before any sound.
QList<KimarijiChange> kimarijiChanges(const QStringList &before, const QStringList &after,
                                      const QList<bool> &asked = {});

/// The kimariji a learner typed in one line, parted by spaces (half- or full-width) or 、 and ，.
QStringList splitTypedKimariji(const QString &line);

/// Each unread card's kimariji as the field shows it: as printed, with its sound beside it where
/// another unread card prints the same text with another sound (44 あふことの, the last お card, as
/// 「あ（お）」 beside the last あ card). `printed` and `sounds` hold one text per card, empty for
/// a read card.
QStringList shownKimariji(const QStringList &printed, const QStringList &sounds);

/// Judges typed kimariji by sound: a text that is a change's new kimariji as read aloud (あわ, お,
/// おお, なにわ) or as printed (あは, を, おほ, なには) catches it. Any other text is mistaken,
/// naming the unread card whose kimariji it sounds, or else is printed (`current`: every card's
/// kimariji now as printed, `sounds` as read aloud, both empty for a read card). A sound names
/// its card before a spelling does, so 「あ」 is the card that sounds あ, never 44 printed あ and
/// sounding お. A change typed twice counts once, and the second is mistaken. Without `sounds`
/// only the printed text is judged.
ReadJudgement judgeTyped(const QList<KimarijiChange> &changes, const QStringList &typed,
                         const QStringList &current, const QStringList &sounds = {});

/// Judges picked cards: a changed card caught, any other card mistaken.
ReadJudgement judgePicked(const QList<KimarijiChange> &changes, const QSet<int> &picked,
                          const QStringList &current);

/// Judges a count: right only when it is the number of changes; as many caught as it shares with
/// it, the rest missed (too few) or mistaken (too many).
ReadJudgement judgeCount(const QList<KimarijiChange> &changes, int count);
