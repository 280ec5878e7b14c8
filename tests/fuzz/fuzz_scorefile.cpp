// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a score file: 100 usable weights no larger than the cap and settings in range,
// never a crash.

#include "store/scorefile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ParsedScores parsed = parseScores(bytes);
    if (parsed.scores.weights.size() != poemCount)
        std::abort();
    for (const double weight : parsed.scores.weights) {
        if (!(weight >= 0) || weight > maximumWeight || weight != std::floor(weight))
            std::abort();
    }
    const ScoreSettings &settings = parsed.scores.settings;
    if (static_cast<int>(settings.questionLength) < 0 ||
        static_cast<int>(settings.questionLength) > 3 || settings.judgedLengthIndex < 0 ||
        settings.judgedLengthIndex > 11)
        std::abort();
    return 0;
}
