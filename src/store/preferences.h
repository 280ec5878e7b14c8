// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/session/nextquestionpause.h"
#include "drill/session/passplan.h"

#include <QString>
#include <QStringList>

/// The file name of the preferences that score.dat has no room for, kept beside it.
inline constexpr char16_t preferencesFileName[] = u"mirokasa.ini";

/// What the menus set, kept from run to run in mirokasa.ini. A missing, unreadable or damaged
/// file gives these defaults, value by value.
struct Preferences
{
    bool romajiInput{true};      ///< 設定 > ローマ字入力
    QStringList drillSet;        ///< 練習 > 出題範囲: the chosen sets' keys; empty is 全札
    int weakCardCount{10};       ///< how many poems 苦手札 holds
    bool tomofudaJudging{false}; ///< 設定 > 友札は決まるまで判定
    bool readingPace{false};     ///< 練習 > 読み上げ表示
    int readingPaceIndex{1};     ///< 練習 > 読み上げの速さ, an index into the paces
    bool matchOrderReading{false}; ///< 練習 > 試合の順に読む
    bool readAloud{false};         ///< 練習 > 音声で読み上げる
    bool hideText{false};          ///< 練習 > 文字を隠す
    /// 設定 > 次の問題までの間, in milliseconds: one of `nextQuestionPauses`
    int nextQuestionPause{defaultNextQuestionPause};
    bool enterForNext{false}; ///< 設定 > Enterで次へ: the next question waits for a key
    int passCount{0};         ///< 札流し: cards in a pass, one of `passCountChoices` (0 is all)
    bool passRepeatMistakes{false}; ///< 札流し > 間違えた札をもう一度

    bool operator==(const Preferences &) const = default;
};

/// The preferences file's path in `programDirectory`, beside score.dat.
QString preferencesFilePath(const QString &programDirectory);

/// Reads the preferences at `path`; whatever is missing or does not read well keeps its default.
/// Only a regular file of at most 256 KiB is read; anything else gives the defaults.
Preferences loadPreferences(const QString &path);

/// Writes every preference to `path` (atomically, through QSettings). Returns false when the file
/// could not be written or something that is not a regular file is in its place; the preferences
/// in use stay as they are. A damaged file is replaced whole, and that is a save.
bool savePreferences(const QString &path, const Preferences &preferences);
