// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as mirokasa.ini: preferences in range, and saved sets that each read back from their
// own key and pick poems of the hundred only, never a crash.

#include "drill/sets/drillsetchoice.h"
#include "drill/sets/drillsets.h"
#include "store/preferences.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// A hundred poems whose kimariji are of every length up to nine, some with spaces, so that the
// sets of lengths, sounds and families all have something to pick.
const DrillSetContext &context()
{
    static const DrillSetContext made = [] {
        DrillSetContext c;
        const QString kana = QStringLiteral("あいうえおかきくけこさしすせそ");
        for (int i = 0; i < poemCount; ++i) {
            QString kimariji;
            for (int k = 0; k <= i % 9; ++k)
                kimariji += kana.at((i * 7 + k * 3) % kana.size());
            if (i % 11 == 0)
                kimariji.insert(1, u' ');
            c.poems.append(PoemRecord{RecordItem(i + 1), QStringLiteral("歌"), kimariji,
                                      QStringLiteral("しも"), QString(), QString(), kimariji});
            c.weights.append(i % 3 ? double(i) : unplayedWeight);
        }
        c.mistakes = {0, 5, 99};
        return c;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = preferencesFilePath(dir.path());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    const Preferences p = loadPreferences(path);
    if (p.weakCardCount < 1 || p.weakCardCount > 100 || p.readingPaceIndex < 0 ||
        p.readingPaceIndex > 9)
        std::abort();

    QStringList unreadable;
    const DrillSetChoice choice = DrillSetChoice::fromStringList(p.drillSet, &unreadable);
    if (choice.sets.size() + unreadable.size() > p.drillSet.size())
        std::abort();
    for (const DrillSet &set : choice.sets) {
        // What was read is what the program itself would write for it.
        if (DrillSet::fromKey(set.key()) != set || set.name().isEmpty())
            std::abort();
        if (poemsInSet(set, context()).size() != poemCount)
            std::abort();
    }
    if (poemsInChoice(choice, context()).size() != poemCount)
        std::abort();
    DrillSetChoice::unreadableMessage(unreadable, path);
    choice.shortName();
    return 0;
}
