// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panels/answertextvalidator.h"

#include <algorithm>

namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

QString withoutControls(QStringView text)
{
    QString kept = text.toString();
    kept.removeIf(isControl);
    return kept;
}

QValidator::State AnswerTextValidator::validate(QString &input, int &pos) const
{
    // An input method in full-width mode puts U+3000 between phrases where the learner means the
    // space the poem file writes; one for one, so the cursor stays where it was.
    input.replace(u'\u3000', u' ');
    if (std::any_of(input.cbegin(), input.cend(), isControl)) {
        pos -= static_cast<int>(std::count_if(input.cbegin(), input.cbegin() + pos, isControl));
        input.removeIf(isControl);
    }
    QString composed = input.normalized(QString::NormalizationForm_C);
    if (composed != input) {
        pos = static_cast<int>(std::min(
            input.left(pos).normalized(QString::NormalizationForm_C).size(), composed.size()));
        input = std::move(composed);
    }
    return Acceptable;
}
