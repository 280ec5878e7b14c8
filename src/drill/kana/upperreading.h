// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The upper phrase as the reader says it aloud, one sound for each printed kana, so that an
// opening of the sounds and an opening of the printed card always have the same length.

/// The upper phrase as printed on the card: `kaminoku` without its half-width spaces.
QString printedUpperPhrase(const QString &kaminoku);

/// One sound for each kana of `printedUpperPhrase(kaminoku)`, as read aloud: を, ゐ, ゑ as お, い,
/// え; ぢ, づ as じ, ず; は ひ ふ へ ほ inside a word as わ い う え お; あふ opening a phrase and
/// おほ as the long お the kimariji are counted by (おお), てふ as ちょう, む ending a phrase as
/// ん (but not the む of the verbs 住む, 摘む). Words that begin inside a phrase keep their
/// written sound (あまの|はら, さよ|ふけて, せを|はやみ), from a table of the hundred poems' such
/// words.
QStringList upperPhraseSounds(const QString &kaminoku);

/// The upper phrase as the voice says it: the same sounds, with the second half of each long
/// vowel written ー (おーえやま, こいすちょー, ゆーされば).
QString spokenUpperPhrase(const QString &kaminoku);
