// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

struct Session;

/// Where the drill stands, as the window shows it and its accessible description names it.
enum class DrillState
{
    StartPanel, ///< 開始画面: the start panel with its settings
    Revealing, ///< 読み上げ中: the question read kana by kana, its deciding kana still to come
    Open,      ///< 出題中: the question open for an answer
    Feedback,  ///< 判定表示中: the result line, its tones and the pause; every key is dropped
    Held,    ///< 一時停止中: a question held by a dialog, a menu, the review, focus, idling or
             ///< the 決まり字変化 screen
    Ranking, ///< 順位表示中: the ranking over the start panel
    Results, ///< 結果表示中: the results of a 札流し; no question counts, the keys go to it
    Closed,  ///< the window is closing: nothing more happens
};

/// What can hold a question; several at once.
enum class HoldReason
{
    Dialog = 1 << 0,
    Menu = 1 << 1,
    Review = 1 << 2,
    FocusAway = 1 << 3,
    Idle = 1 << 4,
    KimarijiChange = 1 << 5, ///< the 決まり字変化 screen lies over the drill
};

/// A set of hold reasons.
class HoldReasons
{
public:
    bool has(HoldReason reason) const { return (m_bits & bit(reason)) != 0; }
    bool isEmpty() const { return m_bits == 0; }
    void add(HoldReason reason) { m_bits |= bit(reason); }
    void remove(HoldReason reason) { m_bits &= ~bit(reason); }
    bool onlyIdle() const { return m_bits == bit(HoldReason::Idle); }
    bool operator==(const HoldReasons &) const = default;

private:
    static unsigned bit(HoldReason reason) { return static_cast<unsigned>(reason); }
    unsigned m_bits{0};
};

/// The state's name as the window's accessible description gives it.
QString drillStateName(DrillState state);

/// Told whenever the drill's state or the reasons that hold it change.
class DrillStateView
{
public:
    virtual ~DrillStateView() = default;
    virtual void showState(DrillState state, HoldReasons holds) = 0;
    /// A drill or a 札流し has begun, with the 出題範囲 and mode of `session`.
    virtual void sessionStarted(const Session &session) { Q_UNUSED(session); }
    /// A session has ended; its results are to be shown when the state is 結果表示中.
    virtual void sessionEnded(const Session &session) { Q_UNUSED(session); }
};
