// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;

/// The boxes and dialogs open over the window, counted here and nowhere else: each one holds the
/// question from the moment it is watched until it is finished or gone, so that none of its time
/// counts as answering time; at close every one still up is closed, so that nothing keeps the
/// program running. A box that the window does not see (a question asked through another's
/// questioner) is held from its question until its answer.
class DialogHold
{
public:
    /// `held(true)` when a box is watched, `held(false)` once when it has closed.
    explicit DialogHold(std::function<void(bool)> held) : m_held(std::move(held)) {}

    /// Holds while `dialog` is up; it is told apart from the others by its pointer.
    void watch(QDialog *dialog);
    /// Holds for a box the window does not see until `releaseUnseen` with what this gave, once.
    int holdUnseen();
    /// The box of `held` (from `holdUnseen`) has gone; a second release of it holds nothing more.
    void releaseUnseen(int held);
    /// Closes every dialog still up, each as if rejected.
    void closeAll();
    /// How many are up, seen or not.
    int openCount() const { return static_cast<int>(m_open.size() + m_unseen.size()); }

private:
    void released(QDialog *dialog);

    std::function<void(bool)> m_held;
    // The receiver of every connection, so that none outlives this.
    QObject m_context;
    QList<QDialog *> m_open;
    QList<QPointer<QDialog>> m_guarded;
    QList<int> m_unseen;
    int m_lastUnseen{0};
};
