// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/kimarijichange.h"
#include "drill/match/matchdeal.h"

#include <QList>
#include <QString>
#include <QStringList>

struct KimarijiRead;
struct PoemRecord;

// The words of 決まり字変化, each written here once: the levels, the rule, the read, the prompt and
// the judgement, for the screen of the run and for its results.

/// The level's name, e.g. 「決まり字を入力」.
QString changeLevelName(ChangeAnswerLevel level);

/// 自陣, 敵陣 or 空札.
QString fieldSideName(FieldSide side);

/// The rule in a few lines for the start of the screen, with the example of 65 and 74 and the
/// last card left, whose kimariji empties without counting as a change.
QString kimarijiRuleText();

/// Card `poem` as a line names it: its number and the first part of its upper phrase, e.g.
/// 「74番 うかりける」.
QString cardName(int poem, const QList<PoemRecord> &poems);

/// A change of kimariji, old and new side by side: 「74番 うかりける　うか → う」.
QString changeLine(int poem, const QString &before, const QString &after,
                   const QList<PoemRecord> &poems);

/// An answer that named no change, e.g. 「む：87番 むらさめの は変わっていません（む）」.
QString mistakenLine(const QString &typed, int poem, const QString &current,
                     const QList<PoemRecord> &poems);

/// Where the run is: 「6 / 100 枚目」 for the `read`th read of `cards`.
QString readProgressText(int read, int cards);

/// The card read, its upper phrase and its kimariji at the read, and in field mode its side.
QString readText(const KimarijiRead &read, const QList<PoemRecord> &poems, bool fieldMode,
                 const MatchDeal &deal);

/// What the level asks after each read.
QString changePromptText(ChangeAnswerLevel level);

/// The verdict alone: 「正解！ …」 or 「不正解： …」.
QString verdictText(const ReadJudgement &judgement, ChangeAnswerLevel level);

/// The verdict and then every change of `read`, old and new side by side (caught, missed, or at
/// the count level just shown), every mistaken answer, and how to go on. `shown` is every card's
/// kimariji as the field shows it now.
QString judgementText(const ReadJudgement &judgement, const KimarijiRead &read,
                      ChangeAnswerLevel level, const QStringList &shown,
                      const QList<PoemRecord> &poems);
