// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/sets/drillsets.h"

#include "base/facts.h"
#include "drill/kana/chikan.h"
#include "drill/kana/tomofuda.h"
#include "drill/kana/upperreading.h"
#include "drill/poems/goshiki.h"

#include <QHash>
#include <QMap>
#include <QMutex>

#include <algorithm>
#include <tuple>

namespace {

// The order players recite the first sounds in: by how many cards each has, 1 up to 16.
constexpr char16_t playersOrder[] = u"むすめふさほせうつしもゆいちひきはやよかみたこおわなあ";

int playersRank(const QString &sound)
{
    const qsizetype at = sound.size() == 1 ? QStringView(playersOrder).indexOf(sound[0]) : -1;
    return at < 0 ? static_cast<int>(std::size(playersOrder)) : static_cast<int>(at);
}

QList<bool> flagsOf(const QList<int> &indexes, qsizetype count)
{
    QList<bool> flags(count, false);
    for (int i : indexes) {
        if (i >= 0 && i < count)
            flags[i] = true;
    }
    return flags;
}

QList<int> weakest(const DrillSetContext &context)
{
    QList<int> played;
    for (int i = 0; i < context.weights.size() && i < context.poems.size(); ++i) {
        if (context.weights[i] != unplayedWeight)
            played.append(i);
    }
    // Highest weight first; of equal weights the earlier poem, so the set does not flicker.
    std::stable_sort(played.begin(), played.end(),
                     [&](int a, int b) { return context.weights[a] > context.weights[b]; });
    return played.first(std::clamp<qsizetype>(context.weakCount, 0, played.size()));
}

QStringList kimarijiSoundsWorkedOut(const PoemRecord &poem)
{
    const QString &kimariji = poem.kimariji;
    const QStringList sounds = printedUpperPhrase(poem.kaminoku).startsWith(kimariji)
                                   ? upperPhraseSounds(poem.kaminoku)
                                   : upperPhraseSounds(kimariji);
    return sounds.first(std::min(sounds.size(), kimariji.size()));
}

// Counting every set of 出題範囲 reads the same hundred kimariji some sixty times: each is
// worked out once and kept, keyed by its phrase and kimariji. The table is the program's, not a
// thread's: a thread's own table would be destroyed only as the C++ runtime unloads, after Qt,
// and on Windows the program would then never end.
QStringList kimarijiSounds(const PoemRecord &poem)
{
    static QMutex knownMutex;
    static QHash<QString, QStringList> known;
    const QMutexLocker lock(&knownMutex);
    const QString key = poem.kaminoku + u'\n' + poem.kimariji;
    auto found = known.constFind(key);
    if (found == known.cend()) {
        // A poem file of many records is not worth keeping in full.
        if (known.size() > 4 * qsizetype(poemCount))
            known.clear();
        found = known.insert(key, kimarijiSoundsWorkedOut(poem));
    }
    return *found;
}

} // namespace

int poemNumber(const PoemRecord &poem, int index)
{
    // The poem file refuses a number outside the hundred; records made elsewhere are bounded
    // before the cast, which is undefined for a number beyond int.
    const double number = poem.id.isNumber() ? poem.id.number() : 0;
    return number >= 1 && number <= poemCount ? static_cast<int>(number) : index + 1;
}

QString kimarijiReading(const PoemRecord &poem)
{
    return kimarijiSounds(poem).join(QString());
}

QString firstSound(const PoemRecord &poem)
{
    return kimarijiSounds(poem).value(0);
}

QStringList firstSounds(const QList<PoemRecord> &poems)
{
    QHash<QString, int> counts;
    for (const PoemRecord &poem : poems) {
        const QString sound = firstSound(poem);
        if (!sound.isEmpty())
            ++counts[sound];
    }
    QStringList sounds = counts.keys();
    std::sort(sounds.begin(), sounds.end(), [&](const QString &a, const QString &b) {
        return std::tuple(playersRank(a), counts[a], a) < std::tuple(playersRank(b), counts[b], b);
    });
    return sounds;
}

QList<TomofudaFamily> tomofudaFamilies(const QList<PoemRecord> &poems)
{
    QMap<QString, QList<int>> byStem;
    QStringList readings;
    for (const PoemRecord &poem : poems) {
        readings.append(kimarijiReading(poem));
        if (readings.last().size() >= 2)
            byStem.insert(readings.last().chopped(1), {});
    }
    for (auto it = byStem.begin(); it != byStem.end(); ++it) {
        for (int i = 0; i < readings.size(); ++i) {
            if (readings[i].startsWith(it.key()))
                it.value().append(i);
        }
    }
    const QStringList sounds = firstSounds(poems);
    QList<TomofudaFamily> families;
    for (auto it = byStem.cbegin(); it != byStem.cend(); ++it) {
        if (it.value().size() >= 2)
            families.append({it.key(), it.value()});
    }
    std::stable_sort(families.begin(), families.end(),
                     [&](const TomofudaFamily &a, const TomofudaFamily &b) {
                         return sounds.indexOf(a.stem.left(1)) < sounds.indexOf(b.stem.left(1));
                     });
    return families;
}

QStringList answersOf(const QList<PoemRecord> &poems, Mode mode)
{
    QStringList answers;
    answers.reserve(poems.size());
    for (const PoemRecord &poem : poems)
        answers.append(kanashori(mode == Mode::UpperPhrase ? poem.shimonoku : poem.kaminoku));
    return answers;
}

QList<DrillSet> offeredSets(const QList<PoemRecord> &poems)
{
    QList<DrillSet> sets{DrillSet::all()};
    QList<int> lengths;
    for (const PoemRecord &poem : poems) {
        if (!poem.kimariji.isEmpty() && !lengths.contains(poem.kimariji.size()))
            lengths.append(static_cast<int>(poem.kimariji.size()));
    }
    std::sort(lengths.begin(), lengths.end());
    for (int length : lengths)
        sets.append(DrillSet::kimarijiLength(length));
    for (const QString &sound : firstSounds(poems))
        sets.append(DrillSet::firstSound(sound));
    // A family of one opening kana holds the same poems as that first sound's group.
    for (const TomofudaFamily &family : tomofudaFamilies(poems)) {
        if (family.stem.size() > 1)
            sets.append(DrillSet::tomofuda(family.stem));
    }
    sets.append(DrillSet::confusable(Mode::UpperPhrase));
    sets.append(DrillSet::confusable(Mode::LowerPhrase));
    for (const QString &colour : goshikiColours())
        sets.append(DrillSet::colour(colour));
    sets.append(DrillSet::weak());
    sets.append(DrillSet::mistakes());
    return sets;
}

QList<bool> poemsInSet(const DrillSet &set, const DrillSetContext &context)
{
    const QList<PoemRecord> &poems = context.poems;
    QList<bool> in(poems.size(), false);
    using Kind = DrillSet::Kind;
    switch (set.kind) {
    case Kind::All:
        in.fill(true);
        break;
    case Kind::KimarijiLength:
        for (int i = 0; i < poems.size(); ++i)
            in[i] = poems[i].kimariji.size() == set.number;
        break;
    case Kind::FirstSound:
        for (int i = 0; i < poems.size(); ++i)
            in[i] = firstSound(poems[i]) == set.text;
        break;
    case Kind::Tomofuda: {
        // A stem saved as written before the reading rule knew it (なには, おほ) reads as now.
        const QString stem = upperPhraseSounds(set.text).join(QString());
        for (int i = 0; i < poems.size(); ++i)
            in[i] = !stem.isEmpty() && kimarijiReading(poems[i]).startsWith(stem);
        break;
    }
    case Kind::Confusable:
        in = confusablePoems(answersOf(poems, static_cast<Mode>(set.number)), context.judgedLength);
        break;
    case Kind::Colour:
        for (int i = 0; i < poems.size(); ++i)
            in[i] = goshikiColour(poemNumber(poems[i], i)) == set.text;
        break;
    case Kind::NumberRange:
        for (int i = 0; i < poems.size(); ++i) {
            const int number = poemNumber(poems[i], i);
            in[i] = number >= set.number && number <= set.last;
        }
        break;
    case Kind::Weak:
        in = flagsOf(weakest(context), poems.size());
        break;
    case Kind::Mistakes:
        in = flagsOf(context.mistakes, poems.size());
        break;
    }
    return in;
}

QList<bool> poemsInChoice(const DrillSetChoice &choice, const DrillSetContext &context)
{
    if (choice.isAll())
        return QList<bool>(context.poems.size(), true);
    QList<bool> in(context.poems.size(), false);
    for (const DrillSet &set : choice.sets) {
        const QList<bool> more = poemsInSet(set, context);
        for (qsizetype i = 0; i < in.size(); ++i)
            in[i] = in[i] || more[i];
    }
    return in;
}

int poemsCounted(const QList<bool> &flags)
{
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}
