// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

/// For each answer, how many characters it takes to tell it from every other answer of the
/// list: one more than its longest common opening with another, but no more than its length.
QList<int> distinguishingLengths(const QStringList &answers);

/// The poems whose answers agree with another poem's over their first `length` characters: the
/// pairs a judge of that length cannot tell apart.
QList<bool> confusablePoems(const QStringList &answers, int length);

/// The poem other than `current` whose answer `typed` matches over its first `length`
/// characters, as the judge compares them; of several, the one it matches furthest, then the
/// first. Nothing when `typed` is no other poem's answer either.
std::optional<int> poemAnswered(const QStringList &answers, int current, QStringView typed,
                                int length);
