// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The lower phrase as the reader says it aloud, by the rules of the upper phrases
// (`phraseSounds`) and a table of the hundred poems' lower-phrase words that the rules read wrong.

/// One sound for each kana of `shimonoku` without its spaces, long vowels as two kana.
QStringList lowerPhraseSounds(const QString &shimonoku);

/// The lower phrase as the voice says it, the second half of each long vowel written ー
/// (ころもほすちょー, きょーおかぎりの, おーさかの).
QString spokenLowerPhrase(const QString &shimonoku);
