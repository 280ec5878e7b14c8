// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

/// Tells the user something, captioned with the program's title.
class Notifier
{
public:
    virtual ~Notifier() = default;
    /// Shows `message` in a modal box with an OK button and returns once it is closed.
    virtual void notify(const QString &message) = 0;
    /// Shows `message` without holding anything up: for what the learner should know but need
    /// not answer before going on, such as a part of the program that is missing. By default it
    /// is said as `notify` says it.
    virtual void notifyInPassing(const QString &message) { notify(message); }
};
