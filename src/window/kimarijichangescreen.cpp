// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/kimarijichangescreen.h"

#include "window/kimarijichangepanel.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {

// Room left on the screen for the window's frame, its title and its menu bar.
constexpr int frameAllowance = 96;

} // namespace

KimarijiChangeScreen::KimarijiChangeScreen(QWidget &clientArea, RandomSource &random,
                                           QObject *parent)
    : QObject(parent), m_clientArea(clientArea), m_random(random)
{
}

KimarijiChangeScreen::~KimarijiChangeScreen() = default;

void KimarijiChangeScreen::open(const QList<PoemRecord> &poems)
{
    if (m_panel)
        return;
    m_panel = new KimarijiChangePanel(poems, m_random, KimarijiChangePanel::TickSource::OwnTimer,
                                      &m_clientArea);
    connect(m_panel, &KimarijiChangePanel::closeRequested, this, &KimarijiChangeScreen::close);
    connect(m_panel, &KimarijiChangePanel::runStarted, this,
            [this] { m_runStarted = QDateTime::currentDateTime(); });
    connect(m_panel, &KimarijiChangePanel::finished, this,
            [this](const KimarijiRunResults &results) { emit runEnded(m_runStarted, results); });

    m_ownSize = m_clientArea.size();
    const QSize size = wantedSize();
    // The window is of fixed size and follows its client area.
    m_clientArea.setFixedSize(size);
    m_panel->setGeometry(0, 0, size.width(), size.height());
    m_clientArea.installEventFilter(this);
    m_panel->raise();
    m_panel->show();
    // The keys go to the seed, where the start part begins.
    if (auto *seed = m_panel->findChild<QWidget *>(QStringLiteral("seedBox")))
        seed->setFocus(Qt::OtherFocusReason);
    emit opened();
}

void KimarijiChangeScreen::close()
{
    if (!m_panel)
        return;
    m_clientArea.removeEventFilter(this);
    m_panel->hide();
    // Its own signal may be what called this.
    m_panel->deleteLater();
    m_panel = nullptr;
    m_clientArea.setFixedSize(m_ownSize);
    emit closed();
}

QSize KimarijiChangeScreen::wantedSize() const
{
    QSize wanted = m_panel->sizeHint().expandedTo(m_ownSize);
    if (const QScreen *screen = m_clientArea.screen()) {
        const QSize room = screen->availableGeometry().size() - QSize(0, frameAllowance);
        wanted = wanted.boundedTo(room).expandedTo(m_ownSize);
    }
    return wanted;
}

bool KimarijiChangeScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The screen covers the whole client area whatever size it takes.
    if (watched == &m_clientArea && event->type() == QEvent::Resize && m_panel)
        m_panel->setGeometry(0, 0, m_clientArea.width(), m_clientArea.height());
    return QObject::eventFilter(watched, event);
}
