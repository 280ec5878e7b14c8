// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

/// One pace of 練習 > 読み上げの速さ: how long the reader takes for one kana.
struct ReadingPace
{
    const char16_t *name; ///< the menu's text for it
    int ticksPerKana;     ///< 10 ms ticks from one kana to the next; a space takes as long
};

/// How many paces there are.
inline constexpr int readingPaceCount = 4;

/// The pace a fresh preferences file starts with: about 3.5 kana a second, as a match is read.
inline constexpr int defaultReadingPaceIndex = 1;

/// Pace `index` of the menu, slowest first; an index out of range gives the default pace.
const ReadingPace &readingPace(int index);

/// Which characters of a question show at which tick of the reading, and when the deciding kana
/// appears. Character i (spaces included, so a space is a pause of one kana) appears at tick
/// i × ticksPerKana after the question was first shown; the first one at once.
struct RevealSchedule
{
    QString question;
    int ticksPerKana{1};
    /// Position in `question` of the deciding kana: the kimariji's last kana, spaces not counted.
    /// A question too short to hold it is decided at its last kana; an empty one at -1.
    int decidingIndex{-1};

    /// The tick at which character `index` appears.
    qint64 appearsAt(qsizetype index) const { return qint64(index) * ticksPerKana; }
    /// The tick at which the deciding kana appears; 0 for an empty question.
    qint64 decidingTick() const { return decidingIndex < 0 ? 0 : appearsAt(decidingIndex); }
    /// The tick at which the whole question shows.
    qint64 endTick() const { return question.isEmpty() ? 0 : appearsAt(question.size() - 1); }
    /// How many leading characters show `tick` ticks after the question first showed.
    int shownLength(qint64 tick) const;
    /// The characters that show `tick` ticks after the question first showed.
    QString shownText(qint64 tick) const { return question.left(shownLength(tick)); }
};

/// The schedule for reading `question` whose kimariji is `kimarijiLength` kana long (spaces not
/// counted), at `ticksPerKana` (at least 1).
RevealSchedule revealSchedule(const QString &question, int kimarijiLength, int ticksPerKana);
