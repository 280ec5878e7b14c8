// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct PoemRecord;
struct Session;
struct SessionSummary;

/// One card that went wrong, as the results show it: the card itself, both phrases in kanji and
/// in kana.
struct MissedCardText
{
    int poem{0};          ///< index of the poem, 0..99
    QString number;       ///< e.g. 「17番」
    QString upperWritten; ///< the upper phrase as written, in kanji
    QString lowerWritten;
    QString upperKana; ///< the upper phrase in hiragana
    QString lowerKana;
    QString ways; ///< how it went wrong, e.g. 「不正解 2　パス 1」

    bool operator==(const MissedCardText &) const = default;
};

/// The texts of the results screen's labels.
struct SessionResultTexts
{
    QString heading;    ///< e.g. 「札流し 終了（一字決まり）」
    QString score;      ///< 「正解 18 / 20」, 「正解 9 / 10（やり直しで正解 1）」
    QString misses;     ///< 「不正解 3　パス 1」
    QString otetsuki;   ///< 「お手つき 2」
    QString totalTime;  ///< 「解答時間の合計 83.45秒」
    QString meanTime;   ///< 「平均 1.23秒」, ― without a correct answer
    QString medianTime; ///< 「中央値 1.10秒」
    /// read at a pace: 「反応の中央値 0.56秒」; empty for a session without a reading
    QString medianReaction;
    /// A 札流し stopped early: 「出題しなかった札 9枚」; empty when every card was asked.
    QString neverAsked;
    /// one line per card, e.g. 「3.21秒　17番 ちは」, read at a pace 「3.21秒（反応 0.56秒）…」
    QStringList slowest;
    QList<MissedCardText> missed;
};

/// The results screen's texts for `session` with the figures `summary`; `poems` gives the cards.
SessionResultTexts sessionResultTexts(const Session &session, const SessionSummary &summary,
                                      const QList<PoemRecord> &poems);
