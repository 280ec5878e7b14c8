// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session/drillstate.h"

// Gives each drill state its fixed Japanese name for the accessible description.
QString drillStateName(DrillState state)
{
    switch (state) {
    case DrillState::StartPanel:
        return QStringLiteral("開始画面");
    case DrillState::Revealing:
        return QStringLiteral("読み上げ中");
    case DrillState::Open:
        return QStringLiteral("出題中");
    case DrillState::Feedback:
        return QStringLiteral("判定表示中");
    case DrillState::Held:
        return QStringLiteral("一時停止中");
    case DrillState::Ranking:
        return QStringLiteral("順位表示中");
    case DrillState::Results:
        return QStringLiteral("結果表示中");
    // Closed leaves the switch for the return below, which also catches a value outside the enum,
    // so the name is not empty.
    case DrillState::Closed:
        break;
    }
    return QStringLiteral("終了");
}
