// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/notifier.h"
#include "window/boxes/questioner.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;
class QMessageBox;

/// Messages and questions as message boxes captioned with the program's title. No box waits for
/// its answer: each opens over its window and goes when closed. A box over a window is modeless,
/// so that the window's close button still works; the window keeps its input from the learner
/// meanwhile (`setBoxOpened`). A box with no window is modal to the whole program. Each box
/// takes the keyboard when it shows and gives it back when it closes.
class MessageBoxNotifier : public Notifier, public Questioner
{
public:
    /// Boxes stand over `parent` (modal to the whole program without one).
    explicit MessageBoxNotifier(QWidget *parent = nullptr) : m_parent(parent) {}

    /// Told of each box that `notify` or `askYesNo` opens, while it is up.
    void setBoxOpened(std::function<void(QDialog *)> opened) { m_opened = std::move(opened); }
    /// From now on each box is a window of its own, modal to the whole program: the parent is
    /// closing, and what is said then (a save that failed) must stay up after it, and keep the
    /// program running until it is read.
    void standAlone() { m_parent = nullptr; }
    /// From now on no box opens: each message goes to `instead`, and a question is answered
    /// いいえ. The system is ending the program, and a box would keep it running.
    void sayInstead(std::function<void(const QString &)> instead)
    {
        m_instead = std::move(instead);
    }

    /// Shows `message` with an OK button and returns at once; the box stays up until closed.
    void notify(const QString &message) override;

    /// Shows `message` in a box of its own that holds no window, once the event loop runs, and
    /// returns at once; the box goes when it is closed.
    void notifyInPassing(const QString &message) override;

    /// Asks `question` with はい and いいえ and returns at once. いいえ is the default button, so a
    /// stray Enter does not say yes; Escape or closing the box answers いいえ.
    void askYesNo(const QString &question, std::function<void(bool)> answered) override;

private:
    QMessageBox *openBox(const QString &text, int buttons);

    QPointer<QWidget> m_parent;
    std::function<void(QDialog *)> m_opened;
    std::function<void(const QString &)> m_instead;
};
