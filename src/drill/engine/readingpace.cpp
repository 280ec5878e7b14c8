// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/engine/readingpace.h"

#include <algorithm>
#include <array>

namespace {

// 100 ticks are a second: 40, 29, 20 and 14 ticks are 2.5, 3.5, 5 and 7 kana a second.
constexpr std::array<ReadingPace, readingPaceCount> paces{{
    {u"ゆっくり（1秒に2.5音）", 40},
    {u"ふつう（1秒に3.5音）", 29},
    {u"はやめ（1秒に5音）", 20},
    {u"とてもはやい（1秒に7音）", 14},
}};

} // namespace

// An index outside the table falls back to the default pace, so a stored setting that no longer
// fits still gives a usable one.
const ReadingPace &readingPace(int index)
{
    return index >= 0 && index < readingPaceCount ? paces[index] : paces[defaultReadingPaceIndex];
}

int RevealSchedule::shownLength(qint64 tick) const
{
    if (question.isEmpty() || tick < 0)
        return 0;
    // The first character shows at tick 0, hence the + 1: at 20 ticks per kana, tick 39 shows two
    // characters and tick 40 three, up to the whole question.
    return int(std::min<qint64>(question.size(), tick / ticksPerKana + 1));
}

RevealSchedule revealSchedule(const QString &question, int kimarijiLength, int ticksPerKana)
{
    // A pace of at least 1 keeps the division in shownLength defined.
    RevealSchedule schedule{question, std::max(ticksPerKana, 1), -1};
    const int wanted = std::max(kimarijiLength, 1);
    int counted = 0;
    for (int i = 0; i < question.size(); ++i) {
        if (question[i] == u' ')
            continue;
        // Moved on at each kana, so a question that runs out early stays decided at its last one.
        schedule.decidingIndex = i;
        if (++counted == wanted)
            break;
    }
    return schedule;
}
