// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

class QString;

/// Asks the user a question that can be answered Yes, No or Cancel.
class Questioner
{
public:
    virtual ~Questioner() = default;

    /// Asks `question` and returns QMessageBox::Yes, QMessageBox::No or QMessageBox::Cancel.
    virtual QMessageBox::StandardButton askYesNoCancel(const QString &question) = 0;
};
