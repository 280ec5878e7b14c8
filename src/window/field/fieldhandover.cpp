// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/field/fieldhandover.h"

#include "drill/session/drillsession.h"
#include "window/field/fieldscreen.h"
#include "window/system/historyaccess.h"

#include <QWidget>

// Opens the one-player screen over a waiting drill and gives the drill back when the screen
// closes. open() holds the session and disables the panels beneath; screenClosed(), run by the
// screen's closed signal, undoes both. Runs that end go to the history, and earlier takes come
// back from it through a callback. The window's clientArea must exist here already, as the screen
// is built on it.
FieldHandOver::FieldHandOver(DrillSession &session, RandomSource &random, HistoryAccess &history,
                             Window window, QObject *parent)
    : QObject(parent), m_session(session), m_history(history), m_window(std::move(window))
{
    m_screen = new FieldScreen(*m_window.clientArea, random, this);
    connect(m_screen, &FieldScreen::closed, this, &FieldHandOver::screenClosed);
    connect(m_screen, &FieldScreen::runEnded, this,
            [this](const QDateTime &started, const FieldRunResults &results) {
                m_history.fieldRunEnded(started, results);
            });
}

void FieldHandOver::setVoice(ReadAloud *voice)
{
    m_screen->setVoice(voice);
}

bool FieldHandOver::isOpen() const
{
    return m_screen->isOpen();
}

void FieldHandOver::open()
{
    if (m_screen->isOpen() || m_window.otherScreenOpen())
        return;
    // Read before anything is touched, so that a failure leaves the drill as it was, with nothing
    // to undo.
    const std::optional<QList<PoemRecord>> poems = m_window.readPoems();
    if (!poems)
        return;
    m_window.clearOver();
    // The drill waits under the screen as under 決まり字変化's, and takes no key.
    m_session.hold(HoldReason::KimarijiChange);
    for (QWidget *panel : std::as_const(m_window.under))
        panel->setEnabled(false);
    m_screen->open(*poems);
    m_history.readFullKimarijiTakes(
        [this](const QHash<int, QList<qint64>> &takes) { m_screen->setEarlierTakes(takes); });
    m_window.window->setAccessibleDescription(QStringLiteral("一人取り"));
}

void FieldHandOver::finish()
{
    m_screen->finish();
}

void FieldHandOver::screenClosed()
{
    // The window is told last, once the panels work again and the hold is released.
    for (QWidget *panel : std::as_const(m_window.under))
        panel->setEnabled(true);
    m_window.window->setAccessibleDescription(drillStateName(m_session.state()));
    m_session.release(HoldReason::KimarijiChange);
    m_window.closed();
}
