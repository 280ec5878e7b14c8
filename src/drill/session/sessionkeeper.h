// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/session/session.h"

/// Keeps the answers of the session that runs as the drill tells them.
class SessionKeeper : public AnswerListener
{
public:
    /// Starts keeping `session`, whose answers so far stay.
    void start(Session session) { m_session = std::move(session); }
    void answered(const AnswerEvent &event) override { m_session.answers.append(event); }
    /// Ends the session at `at`; `finished` says whether it came to its end.
    void end(const QDateTime &at, bool finished)
    {
        m_session.ended = at;
        m_session.finished = finished;
    }
    const Session &session() const { return m_session; }

private:
    Session m_session;
};
