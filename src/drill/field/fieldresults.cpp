// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/field/fieldresults.h"

#include "drill/median.h"

// Splits a run's takes into early ones, which are only counted, and timed ones, whose reactions
// feed the overall median, the medians by kimariji length and the comparison with each changed
// card's earlier takes.
FieldFigures fieldFigures(const FieldRunResults &results, const QHash<int, QList<qint64>> &earlier)
{
    FieldFigures figures;
    QList<qint64> all;
    QMap<int, QList<qint64>> byLength;
    for (const FieldTake &take : results.takes) {
        if (take.early) {
            ++figures.earlyTakes;
            continue;
        }
        ++figures.timedTakes;
        all.append(take.reaction);
        byLength[take.kimarijiLength].append(take.reaction);
        if (take.changed()) {
            ChangedTake changed{take, median(earlier.value(take.poem)), std::nullopt};
            // Without an earlier median the difference stays empty; 480 ms against a median of 600
            // gives -120.
            if (changed.earlierMedian)
                changed.difference = double(take.reaction) - *changed.earlierMedian;
            figures.changed.append(changed);
        }
    }
    figures.medianAll = median(all);
    for (auto it = byLength.cbegin(); it != byLength.cend(); ++it) {
        // A length enters the map only together with a reaction, so its median exists.
        figures.medianByLength.insert(it.key(), *median(it.value()));
        figures.takesByLength.insert(it.key(), int(it.value().size()));
    }
    return figures;
}
