// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session/session.h"

// Turns session kinds into short text keys and back, with the reverse search built on the forward
// function so that the spellings stand in one place.
QString sessionKindKey(SessionKind kind)
{
    switch (kind) {
    case SessionKind::OpenEnded:
        return QStringLiteral("open");
    case SessionKind::Pass:
        return QStringLiteral("pass");
    }
    Q_UNREACHABLE();
}

std::optional<SessionKind> sessionKindFromKey(const QString &key)
{
    for (SessionKind kind : {SessionKind::OpenEnded, SessionKind::Pass}) {
        if (sessionKindKey(kind) == key)
            return kind;
    }
    // An unknown key, or one in another letter case, gives no kind.
    return std::nullopt;
}
