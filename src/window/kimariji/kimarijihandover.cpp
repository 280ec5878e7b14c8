// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/kimariji/kimarijihandover.h"

#include "drill/session/drillsession.h"
#include "window/kimariji/kimarijichangescreen.h"
#include "window/system/historyaccess.h"

#include <QWidget>

KimarijiHandOver::KimarijiHandOver(DrillSession &session, RandomSource &random,
                                   HistoryAccess &history, Window window, QObject *parent)
    : QObject(parent), m_session(session), m_window(std::move(window))
{
    m_screen = new KimarijiChangeScreen(*m_window.clientArea, random, this);
    connect(m_screen, &KimarijiChangeScreen::closed, this, &KimarijiHandOver::screenClosed);
    connect(m_screen, &KimarijiChangeScreen::runEnded, this,
            [&history](const QDateTime &started, const KimarijiRunResults &results) {
                history.kimarijiRunEnded(started, results);
            });
}

bool KimarijiHandOver::isOpen() const
{
    return m_screen->isOpen();
}

void KimarijiHandOver::open()
{
    if (m_screen->isOpen())
        return;
    // The poem file is read as the ranking reads it: now, and said when it cannot be used.
    const std::optional<QList<PoemRecord>> poems = m_window.readPoems();
    if (!poems) {
        m_window.refused();
        return;
    }
    // The screen replaces whatever lay over the drill; closing it comes back to the drill.
    m_window.clearOver();
    m_session.hold(HoldReason::KimarijiChange);
    // Nothing under the screen takes a key or the focus meanwhile.
    for (QWidget *panel : std::as_const(m_window.under))
        panel->setEnabled(false);
    m_screen->open(*poems, m_window.romajiInput());
    m_window.window->setAccessibleDescription(QStringLiteral("決まり字変化"));
}

void KimarijiHandOver::finish()
{
    m_screen->finish();
}

void KimarijiHandOver::screenClosed()
{
    for (QWidget *panel : std::as_const(m_window.under))
        panel->setEnabled(true);
    m_window.window->setAccessibleDescription(drillStateName(m_session.state()));
    m_session.release(HoldReason::KimarijiChange);
    m_window.closed();
}
