// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/windowholds.h"

#include "drill/engine/drillengine.h"
#include "drill/session/drillsession.h"
#include "window/boxes/holdingquestioner.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

WindowHolds::WindowHolds(QWidget &window)
    : m_window(window), m_boxes([this](bool) { boxesChanged(); })
{
}

WindowHolds::~WindowHolds() = default;

Questioner *WindowHolds::questioner(Questioner *given, Questioner *own)
{
    if (!given)
        return own;
    m_heldQuestioner = std::make_unique<HoldingQuestioner>(*given, m_boxes);
    return m_heldQuestioner.get();
}

void WindowHolds::attach(DrillSession &session, std::function<void()> refocus,
                         std::function<void()> keysReturned)
{
    m_session = &session;
    m_refocus = std::move(refocus);
    m_keysReturned = std::move(keysReturned);
}

void WindowHolds::boxesChanged()
{
    const bool open = m_boxes.openCount() > 0;
    keepInputFromWindow(open);
    if (!m_session)
        return;
    if (open) {
        m_session->hold(HoldReason::Dialog);
        return;
    }
    m_session->release(HoldReason::Dialog);
    m_refocus();
}

void WindowHolds::keepInputFromWindow(bool keep)
{
    // A box of the load may come before the window's parts are made.
    if (m_inputs.isEmpty() || m_inputs.front()->isEnabled() == !keep)
        return;
    if (keep)
        m_focusBeforeBoxes = m_window.focusWidget();
    for (QWidget *input : std::as_const(m_inputs))
        input->setEnabled(!keep);
    // Esc is the window's own, in no menu.
    for (QAction *action : m_window.actions())
        action->setEnabled(!keep);
    if (!keep && m_focusBeforeBoxes && m_session && !m_session->engine().started())
        m_focusBeforeBoxes->setFocus(Qt::OtherFocusReason);
}

void WindowHolds::followFocus()
{
    if (!m_session)
        return;
    // Away when another program has the keys, or another window of this one; a popup menu
    // closing may leave no window active for a moment, and that is no other window.
    const QWidget *active = QApplication::activeWindow();
    const bool away = QGuiApplication::applicationState() != Qt::ApplicationActive ||
                      (active && active != &m_window);
    if (away) {
        m_session->hold(HoldReason::FocusAway);
        return;
    }
    if (!m_session->holds().has(HoldReason::FocusAway))
        return;
    m_keysReturned();
    m_session->release(HoldReason::FocusAway);
    m_refocus();
}
