// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/mode.h"
#include "drill/poems/poemfile.h"
#include "drill/sets/drillset.h"
#include "drill/sets/drillsetchoice.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which poems each drill set holds, worked out from the poem file's kimariji and from the run.

/// What the poems of a set depend on besides the set.
struct DrillSetContext
{
    QList<PoemRecord> poems; ///< the poem file, in its order
    QList<double> weights;   ///< the live weights, for 苦手札
    QList<int> mistakes;     ///< indexes answered wrong or passed in this run
    int weakCount{10};       ///< how many poems 苦手札 holds
    int judgedLength{5};     ///< the judged length N, for the confusable pairs
};

/// The poem's number for the number range: its id when that is a number, else its place + 1.
int poemNumber(const PoemRecord &poem, int index);

/// A poem's kimariji as it is read aloud: the sounds of its upper phrase's opening
/// (`upperPhraseSounds`), so おほえ, おほけ and あふこ all begin おお. A kimariji that is no
/// opening of the upper phrase is read alone.
QString kimarijiReading(const PoemRecord &poem);

/// The first sound of a poem's kimariji as it is read aloud.
QString firstSound(const PoemRecord &poem);

/// The first sounds of the poems' kimariji, ordered as players list them: the one-card sounds
/// むすめふさほせ first, then うつしもゆ, いちひき, はやよか, み, たこ, おわ, な, あ; a sound
/// outside that list comes after it, by fewest poems and then by code unit.
QStringList firstSounds(const QList<PoemRecord> &poems);

/// One 友札 family: the poems whose kimariji start with `stem`.
struct TomofudaFamily
{
    QString stem;
    QList<int> poems; ///< indexes, in the poem file's order

    bool operator==(const TomofudaFamily &) const = default;
};

/// The 友札 families, on the kimariji as read aloud. Each stem is a kimariji without its last
/// kana (so its poems agree on all but their deciding kana), and the family holds every poem
/// whose kimariji starts with it, so み holds みち, みせ, みよ and both みか. Only stems shared
/// by two poems or more; ordered by first sound as `firstSounds`, then by stem.
QList<TomofudaFamily> tomofudaFamilies(const QList<PoemRecord> &poems);

/// The normalized answers of `mode` (the lower phrases in the upper-phrase mode, and the other
/// way round), as the drill judges them.
QStringList answersOf(const QList<PoemRecord> &poems, Mode mode);

/// Every set the choice dialog offers but the number range, in its order: 全札, the kimariji
/// lengths that occur, the first sounds, the 友札 families of two kana or more, the confusable
/// pairs of both modes, the five colours, 苦手札 and この回の間違い.
QList<DrillSet> offeredSets(const QList<PoemRecord> &poems);

/// Which poems `set` holds, one flag per poem of the context.
QList<bool> poemsInSet(const DrillSet &set, const DrillSetContext &context);

/// Which poems the union of the choice's sets holds; every poem for the whole hundred.
QList<bool> poemsInChoice(const DrillSetChoice &choice, const DrillSetContext &context);

/// How many flags are set.
int poemsCounted(const QList<bool> &flags);
