// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/poems/writtenphrases.h"

#include <QRegularExpression>

namespace {

// The parts of a written poem are set apart by full-width spaces, sometimes by half-width ones.
constexpr qsizetype upperParts = 3;
constexpr qsizetype poemParts = 5;

const QRegularExpression &partSeparator()
{
    static const QRegularExpression separator(QStringLiteral("[ \u3000]+"));
    return separator;
}

} // namespace

QStringList writtenPhrases(const QString &uta)
{
    const QStringList parts = uta.split(partSeparator(), Qt::SkipEmptyParts);
    if (parts.size() != poemParts)
        return {uta, QString()};
    return {parts.first(upperParts).join(u'\u3000'), parts.sliced(upperParts).join(u'\u3000')};
}
