// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/mode.h"

#include <QString>
#include <QStringList>

// Names the question lengths by position, so the list must keep the order of the enum's numbers; a
// number outside it gives an empty name.
QStringList questionLengthNames()
{
    return {QStringLiteral("フル"), QStringLiteral("５文字"), QStringLiteral("決まり字＋１"),
            QStringLiteral("決まり字")};
}

QString questionLengthName(QuestionLength length)
{
    return questionLengthNames().value(static_cast<int>(length));
}
