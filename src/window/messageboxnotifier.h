// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/notifier.h"
#include "window/questioner.h"

#include <QMessageBox>
#include <QPointer>

class QWidget;

/// Messages and questions as message boxes captioned with the program's title.
class MessageBoxNotifier : public Notifier, public Questioner
{
public:
    /// Boxes are centred on `parent` while it is shown.
    explicit MessageBoxNotifier(QWidget *parent = nullptr) : m_parent(parent) {}

    /// Shows `message` with an OK button and returns when the user has closed it.
    void notify(const QString &message) override;

    /// Shows `message` in a box of its own that holds no window, once the event loop runs, and
    /// returns at once; the box goes when it is closed.
    void notifyInPassing(const QString &message) override;

    /// Asks `question` with Yes, No and Cancel; Escape or closing the box answers Cancel. No is the
    /// default button, so a stray Enter does not say yes.
    QMessageBox::StandardButton askYesNoCancel(const QString &question) override;

private:
    QPointer<QWidget> m_parent;
};
