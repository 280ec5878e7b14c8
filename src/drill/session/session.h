// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answerevent.h"
#include "drill/mode.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// How a session is drilled: open-ended, as the drill always was, or as a 札流し with an end.
enum class SessionKind
{
    OpenEnded,
    Pass, ///< 札流し
};

/// The name a session kind is stored and shown as: "open" or "pass".
QString sessionKindKey(SessionKind kind);
/// The kind a stored key names; nothing for a key that names none.
std::optional<SessionKind> sessionKindFromKey(const QString &key);

/// One drill from its start to its end, and every answer in it: what the results screen shows
/// and the history keeps.
struct Session
{
    QDateTime started;
    std::optional<QDateTime> ended; ///< none while it runs
    QString setKey;  ///< the 出題範囲 as the preferences keep it; empty for 全札
    QString setName; ///< the 出題範囲 as the learner reads it
    Mode mode{Mode::UpperPhrase};
    SessionKind kind{SessionKind::OpenEnded};
    int planned{0};       ///< cards a 札流し drew; 0 for an open-ended drill
    bool finished{false}; ///< a 札流し that came to its end; an ended drill that was stopped is not
    QList<AnswerEvent> answers;
};
