// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/kimariji/kimarijichangescreen.h"

#include "window/kimariji/kimarijichangepanel.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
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

void KimarijiChangeScreen::open(const QList<PoemRecord> &poems, bool romajiInput)
{
    if (m_panel)
        return;
    m_panel = new KimarijiChangePanel(poems, m_random, nullptr, &m_clientArea);
    m_panel->setRomajiInput(romajiInput);
    connect(m_panel, &KimarijiChangePanel::closeRequested, this, &KimarijiChangeScreen::close);
    // Back at the start after a run, the screen gives up the room the field took.
    connect(m_panel, &KimarijiChangePanel::startShown, this, [this] {
        m_clientArea.window()->resize(m_ownWindowSize);
        QTimer::singleShot(0, this, &KimarijiChangeScreen::grow);
    });
    connect(m_panel, &KimarijiChangePanel::runStarted, this, [this] {
        m_runStarted = QDateTime::currentDateTime();
        // The field's cards take their names with the first read, once this signal is over: the
        // area grows for them then, and never shrinks while the screen is open.
        QTimer::singleShot(0, this, &KimarijiChangeScreen::grow);
    });
    connect(m_panel, &KimarijiChangePanel::finished, this,
            [this](const KimarijiRunResults &results) { emit runEnded(m_runStarted, results); });

    m_ownSize = m_clientArea.size();
    m_ownWindowSize = m_clientArea.window()->size();
    m_clientArea.installEventFilter(this);
    grow();
    m_panel->raise();
    m_panel->show();
    // The keys go to the seed, where the start part begins.
    if (auto *seed = m_panel->findChild<QWidget *>(QStringLiteral("seedBox")))
        seed->setFocus(Qt::OtherFocusReason);
    emit opened();
}

void KimarijiChangeScreen::finish()
{
    if (m_panel)
        m_panel->stopRun();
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
    // The window goes back to the size it had; the learner may resize it as before.
    m_clientArea.window()->resize(m_ownWindowSize);
    emit closed();
}

void KimarijiChangeScreen::grow()
{
    if (!m_panel)
        return;
    const QSize size = wantedSize();
    // The window grows by what its client area lacks; the filter lays the screen over it.
    const QSize missing = (size - m_clientArea.size()).expandedTo(QSize(0, 0));
    if (!missing.isNull()) {
        QWidget *window = m_clientArea.window();
        window->resize(window->size() + missing);
    }
    m_panel->setGeometry(m_clientArea.rect());
}

QSize KimarijiChangeScreen::wantedSize() const
{
    QSize wanted = m_panel->sizeHint();
    // A scroll area asks for a few dozen lines at most; the field of the run wants all of itself,
    // so the screen grows by what its viewport lacks, and the field scrolls only where the
    // screen is too small for it.
    const auto *area = m_panel->findChild<QScrollArea *>(QStringLiteral("fieldArea"));
    if (area && area->widget() && area->isVisible()) {
        const QSize missing =
            (area->widget()->sizeHint() - area->viewport()->size()).expandedTo(QSize(0, 0));
        if (!missing.isNull()) {
            const QSize bars(area->verticalScrollBar()->sizeHint().width(),
                             area->horizontalScrollBar()->sizeHint().height());
            wanted = wanted.expandedTo(m_panel->size() + missing + bars);
        }
    }
    wanted = wanted.expandedTo(m_clientArea.size());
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
