// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// The rules by which the historical kana of a poem are read aloud, shared by the upper and the
// lower phrases: one sound for each written kana.

/// A place the rules would read wrong, in `context` at its bar: `sound` empty marks a word that
/// begins there (its は ひ ふ へ ほ keep their sound, its あふ is read おう); otherwise the kana
/// right after the bar sounds `sound`.
struct SoundException
{
    QStringView context;
    QStringView sound;
};

enum class LongVowels
{
    AsKana, ///< a long vowel as two kana (おお, ちょう): what the kimariji are counted by
    Marked, ///< a long vowel's second half as ー (おー, ちょー): what the voice is given
};

/// One sound for each kana of `phrases` without its half-width spaces, which part the phrases:
/// を, ゐ, ゑ as お, い, え; ぢ, づ as じ, ず; は ひ ふ へ ほ inside a word as わ い う え お;
/// あふ opening a word and おほ as a long お; てふ, けふ as ちょう, きょう; ゆふ as ゆう; む
/// ending the last phrase or a phrase of a space as ん; then `exceptions`.
QStringList phraseSounds(const QString &phrases, std::span<const SoundException> exceptions,
                         LongVowels longVowels);
