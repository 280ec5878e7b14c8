// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

/// Tells the user something, captioned with the program's title.
class Notifier
{
public:
    virtual ~Notifier() = default;
    /// Shows `message` in a box with an OK button that the learner must close before going on in
    /// the window. It may return at once, the box staying up: a caller goes on as if it had been
    /// read, and waits for nothing.
    virtual void notify(const QString &message) = 0;
    /// Shows `message` without holding anything up: for what the learner should know but need
    /// not answer before going on, such as a part of the program that is missing. By default it
    /// is said as `notify` says it.
    virtual void notifyInPassing(const QString &message) { notify(message); }
};
