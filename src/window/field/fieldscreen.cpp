// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/field/fieldscreen.h"

#include "window/field/fieldpanel.h"
#include "window/system/eventloopclock.h"

#include "drill/readaloud.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace {

/// A voice that never sounds: the run reads at its own pace on a steady clock.
class SilentVoice : public ReadAloud
{
public:
    // An elapsed timer has no defined reading until it is started, so this must happen before the
    // first now(), which then counts milliseconds from construction.
    SilentVoice() { m_clock.start(); }
    bool available() const override { return false; }
    void read(const QString &, int) override {}
    void stop() override {}
    Deciding deciding() const override { return {}; }
    qint64 now() const override { return m_clock.elapsed(); }

private:
    QElapsedTimer m_clock;
};

} // namespace

FieldScreen::FieldScreen(QWidget &clientArea, RandomSource &random, QObject *parent)
    : QObject(parent), m_clientArea(clientArea), m_random(random),
      m_clock(std::make_unique<EventLoopClock>(this)), m_silent(std::make_unique<SilentVoice>())
{
}

FieldScreen::~FieldScreen()
{
    // The panel holds references to the clock and perhaps to the silent voice, both members here,
    // so it must go before they are destroyed. If the client area has already deleted it, the
    // pointer is null and this does nothing.
    delete m_panel.data();
}

void FieldScreen::open(const QList<PoemRecord> &poems)
{
    if (m_panel)
        return;
    // Chosen once for each opening: a voice set while the panel is up is first used at the next
    // open().
    ReadAloud &voice = m_voice && m_voice->available() ? *m_voice : *m_silent;
    m_panel = new FieldPanel(poems, m_random, *m_clock, voice, &m_clientArea);
    m_panel->setEarlierTakes(m_earlier);
    connect(m_panel, &FieldPanel::closeRequested, this, &FieldScreen::close);
    // The start time is held here until the panel's finished signal, which sends it on with the
    // results.
    connect(m_panel, &FieldPanel::runStarted, this,
            [this] { m_runStarted = QDateTime::currentDateTime(); });
    connect(m_panel, &FieldPanel::finished, this,
            [this](const FieldRunResults &results) { emit runEnded(m_runStarted, results); });
    m_clientArea.installEventFilter(this);
    m_panel->setGeometry(m_clientArea.rect());
    m_panel->raise();
    m_panel->show();
    if (auto *seed = m_panel->findChild<QWidget *>(QStringLiteral("fieldSeedBox")))
        seed->setFocus(Qt::OtherFocusReason);
    emit opened();
}

void FieldScreen::setEarlierTakes(const QHash<int, QList<qint64>> &takes)
{
    m_earlier = takes;
    if (m_panel)
        m_panel->setEarlierTakes(m_earlier);
}

void FieldScreen::finish()
{
    if (m_panel)
        m_panel->stopRun();
}

void FieldScreen::close()
{
    if (!m_panel)
        return;
    // Must come while the panel is still connected and held, so that a run under way reports its
    // results before closed() is emitted.
    m_panel->stopRun();
    m_clientArea.removeEventFilter(this);
    m_panel->hide();
    // Its own signal may be what called this.
    m_panel->deleteLater();
    // Cleared at once, since deletion waits for the event loop: isOpen() is already false when
    // closed() is heard, and open() can build a new panel.
    m_panel = nullptr;
    emit closed();
}

bool FieldScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The panel is in no layout, so it follows the client area only through this filter. The event
    // is passed on afterwards.
    if (watched == &m_clientArea && event->type() == QEvent::Resize && m_panel)
        m_panel->setGeometry(0, 0, m_clientArea.width(), m_clientArea.height());
    return QObject::eventFilter(watched, event);
}
