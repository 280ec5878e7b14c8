// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/match/kimarijichange.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

QList<KimarijiChange> kimarijiChanges(const QStringList &before, const QStringList &after,
                                      const QList<bool> &asked)
{
    QList<KimarijiChange> changes;
    const qsizetype count = std::min(before.size(), after.size());
    for (qsizetype i = 0; i < count; ++i) {
        const bool isAsked = asked.isEmpty() || (i < asked.size() && asked[i]);
        // A card read now has no kimariji after: it was taken, not changed. The last card left
        // is decided before any sound; that is shown, never asked, since no text names it.
        if (isAsked && !after[i].isEmpty() && before[i] != after[i])
            changes.append({static_cast<int>(i), before[i], after[i]});
    }
    return changes;
}

QStringList splitTypedKimariji(const QString &line)
{
    static const QRegularExpression parting(u"[\\s\\x{3000}、，,]+"_qs);
    return line.split(parting, Qt::SkipEmptyParts);
}

namespace {

// The unread card that `typed` names: the one it sounds, else the one it is shown as (「あ（お）」
// copied from the field), else the one it spells; -1 for none.
qsizetype namedCard(const QString &typed, const QStringList &current, const QStringList &sounds,
                    const QStringList &shown)
{
    if (typed.isEmpty())
        return -1;
    for (const QStringList *texts : {&sounds, &shown, &current}) {
        if (const qsizetype at = texts->indexOf(typed); at >= 0)
            return at;
    }
    return -1;
}

ReadJudgement finished(const QList<KimarijiChange> &changes, const QList<bool> &caught,
                       QList<MistakenAnswer> mistaken)
{
    ReadJudgement judgement;
    judgement.asked = static_cast<int>(changes.size());
    for (qsizetype i = 0; i < changes.size(); ++i) {
        if (caught[i])
            ++judgement.caught;
        else
            judgement.missedChanges.append(changes[i]);
    }
    judgement.missed = static_cast<int>(judgement.missedChanges.size());
    judgement.mistaken = static_cast<int>(mistaken.size());
    judgement.mistakenAnswers = std::move(mistaken);
    return judgement;
}

} // namespace

QStringList shownKimariji(const QStringList &printed, const QStringList &sounds)
{
    QHash<QString, int> printedCount;
    for (const QString &text : printed) {
        if (!text.isEmpty())
            ++printedCount[text];
    }
    QStringList shown = printed;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString sound = sounds.value(i);
        if (printedCount.value(printed[i]) > 1 && !sound.isEmpty() && sound != printed[i])
            shown[i] += QStringLiteral("（") + sound + QStringLiteral("）");
    }
    return shown;
}

ReadJudgement judgeTyped(const QList<KimarijiChange> &changes, const QStringList &typed,
                         const QStringList &current, const QStringList &sounds)
{
    const QStringList shown = shownKimariji(current, sounds);
    QList<bool> caught(changes.size(), false);
    QList<MistakenAnswer> mistaken;
    for (const QString &text : typed) {
        const qsizetype card = namedCard(text, current, sounds, shown);
        // The card the text names by sound, else the change it spells.
        auto change = std::find_if(changes.begin(), changes.end(),
                                   [&](const KimarijiChange &c) { return c.poem == card; });
        if (card < 0)
            change = std::find_if(changes.begin(), changes.end(),
                                  [&](const KimarijiChange &c) { return c.after == text; });
        const qsizetype at = change - changes.begin();
        if (change != changes.end() && !caught[at])
            caught[at] = true;
        else
            mistaken.append({text, static_cast<int>(card), card < 0 ? QString() : shown[card]});
    }
    return finished(changes, caught, std::move(mistaken));
}

ReadJudgement judgePicked(const QList<KimarijiChange> &changes, const QSet<int> &picked,
                          const QStringList &current)
{
    QList<bool> caught(changes.size(), false);
    QList<int> others;
    for (int poem : picked) {
        const auto change = std::find_if(changes.begin(), changes.end(),
                                         [&](const KimarijiChange &c) { return c.poem == poem; });
        if (change != changes.end())
            caught[change - changes.begin()] = true;
        else
            others.append(poem);
    }
    // A set has no order; the mistakes are listed by card so the screen is the same every time.
    std::sort(others.begin(), others.end());
    QList<MistakenAnswer> mistaken;
    for (int poem : others)
        mistaken.append({QString(), poem, current.value(poem)});
    return finished(changes, caught, std::move(mistaken));
}

ReadJudgement judgeCount(const QList<KimarijiChange> &changes, int count)
{
    ReadJudgement judgement;
    judgement.asked = static_cast<int>(changes.size());
    const int said = std::max(count, 0);
    judgement.caught = std::min(said, judgement.asked);
    judgement.missed = judgement.asked - judgement.caught;
    judgement.mistaken = said - judgement.caught;
    if (!judgement.right())
        judgement.missedChanges = changes;
    return judgement;
}
