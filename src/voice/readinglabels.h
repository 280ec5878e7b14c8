// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The full-context labels the voice is given for one phrase: its phonemes from a table of the
// morae, each in the context of one word with a flat accent that makes the whole phrase, a
// silence before and after.

/// The labels of one phrase and where each mora falls among them.
struct PhraseLabels
{
    QStringList labels;   ///< one full-context label for each phoneme, silences included
    QStringList phonemes; ///< the phoneme of each label: sil, the phrase's phonemes, sil
    QList<int> mora;      ///< for each label the index of its mora, -1 for the silences
    int moraCount = 0;
};

/// The phonemes of one mora (a kana, a kana with a small ゃ ゅ ょ, or ー after a mora), or an
/// empty list for what is no mora.
QStringList moraPhonemes(const QString &mora, const QString &previousVowel = {});

/// The morae of a spoken phrase: each kana but the small ゃ ゅ ょ, which join the kana before.
QStringList morae(const QString &spoken);

/// The labels of `spoken` (hiragana, long vowels as ー), or nothing when it holds a character
/// that is no mora.
std::optional<PhraseLabels> phraseLabels(const QString &spoken);
