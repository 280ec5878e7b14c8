// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

/// Shows the user a message in a modal box with an OK button, captioned with the title.
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void notify(const QString &message) = 0;
};
