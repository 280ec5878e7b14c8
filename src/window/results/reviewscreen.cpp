// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/results/reviewscreen.h"

#include "drill/engine/drillengine.h"
#include "drill/session/drillsession.h"
#include "window/panels/reviewpanel.h"

#include <QApplication>

// Gathers the run's answers from construction on, through the listener registered with the engine,
// and shows their summary in a panel made on first use. The drill is held while the review is up:
// open() takes the Review hold, and close() and leave() give it back, while hide() alone leaves
// the hold as it is. Only close() tells the window that the review has closed.
ReviewScreen::ReviewScreen(DrillSession &session, Window window, QObject *parent)
    : QObject(parent), m_session(session), m_window(std::move(window))
{
    m_session.engine().addAnswerListener(&m_runReview);
}

void ReviewScreen::open()
{
    if (!m_panel) {
        // Made when first asked for, so the start panel's first frame does not wait for it.
        m_panel = new ReviewPanel(m_window.clientArea);
        connect(m_panel, &ReviewPanel::closeRequested, this, &ReviewScreen::close);
        connect(m_panel, &ReviewPanel::practiseMistakesRequested, this, [this] {
            // Closing comes first, so the hold is released and the panel hidden before the window
            // starts the practice.
            close();
            m_window.practiseMistakes();
        });
    }
    const DrillEngine &engine = m_session.engine();
    const RunSummary summary = m_runReview.summary();
    m_session.hold(HoldReason::Review);
    m_panel->showReview(reviewText(summary, engine.poems()), !summary.mistakes.isEmpty());
    m_window.showOverlay(m_panel);
}

void ReviewScreen::close()
{
    hide();
    m_session.release(HoldReason::Review);
    m_window.closed();
}

void ReviewScreen::leave()
{
    // Without an open review there is no hold of this screen to give back.
    if (!isOpen())
        return;
    m_panel->hide();
    m_session.release(HoldReason::Review);
}

void ReviewScreen::hide()
{
    if (m_panel)
        m_panel->hide();
}

bool ReviewScreen::isOpen() const
{
    return m_panel && m_panel->isVisible();
}

bool ReviewScreen::keepKeys()
{
    if (!isOpen())
        return false;
    // The question behind it is out of sight.
    if (!m_panel->isAncestorOf(QApplication::focusWidget()))
        m_panel->takeFocus();
    return true;
}
