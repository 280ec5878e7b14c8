// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/boxes/dialoghold.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class DrillSession;
class HoldingQuestioner;
class Questioner;
class QWidget;

/// What holds the drill from outside it, kept for the window: the boxes and dialogs over it,
/// each held once, in one count, while it is up, the window's input kept from the learner
/// meanwhile; and the keys in another window or program. When the last hold goes, the answer box
/// has the keys again.
class WindowHolds
{
public:
    /// The holds of `window`, which counts its boxes from now on and holds the drill from
    /// `attach` on; the window's own actions (Esc) take no input while a box is up.
    explicit WindowHolds(QWidget &window);
    ~WindowHolds();

    /// The window's boxes and dialogs, each to be watched while it is up.
    DialogHold &boxes() { return m_boxes; }
    /// `given`, its questions held until answered, since its boxes are not the window's to see;
    /// `own` when there is none, whose boxes are watched.
    Questioner *questioner(Questioner *given, Questioner *own);
    /// The drill that the holds hold. `refocus` gives the answer box the keys, when a drill
    /// runs and nothing else keeps them; `keysReturned` is called when the keys come back from
    /// another window, where an Enter released was never seen.
    void attach(DrillSession &session, std::function<void()> refocus,
                std::function<void()> keysReturned);
    /// `input` (the client area first, then the menu bar) takes no input while a box is up.
    void keepInputFrom(QWidget *input) { m_inputs.append(input); }
    /// Holds the question while another window or program has the keys, and releases it on
    /// their return.
    void followFocus();

private:
    /// A box or a dialog has opened or closed over the window.
    void boxesChanged();
    /// While a box or a dialog stands over the window, its controls, menus and keys take
    /// nothing, as under a modal box, while its close button still closes it.
    void keepInputFromWindow(bool keep);

    QWidget &m_window;
    DialogHold m_boxes;
    std::unique_ptr<HoldingQuestioner> m_heldQuestioner;
    DrillSession *m_session{nullptr};
    std::function<void()> m_refocus;
    std::function<void()> m_keysReturned;
    QList<QWidget *> m_inputs;
    // The control that had the keys when the first box came, given them back after the last.
    QPointer<QWidget> m_focusBeforeBoxes;
};
