// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/settings/drillsetscreen.h"

#include "drill/engine/drillengine.h"
#include "drill/sets/drillsets.h"
#include "drill/sets/startpaneltext.h"
#include "window/panels/drillsetdialog.h"
#include "window/panels/startpanel.h"
#include "window/settings/preferencescontroller.h"

DrillSetScreen::DrillSetScreen(DrillEngine &engine, PreferencesController &preferences,
                               Window window, QObject *parent)
    : QObject(parent), m_engine(engine), m_preferences(preferences), m_window(std::move(window))
{
    connect(&m_preferences, &PreferencesController::tomofudaJudgingChanged, this,
            &DrillSetScreen::showLine);
    connect(m_window.startPanel, &StartPanel::tomofudaJudgingRequested, this,
            [this] { m_preferences.setTomofudaJudging(true); });
}

void DrillSetScreen::poemsRead(std::optional<QList<PoemRecord>> poems)
{
    m_poems = std::move(poems);
    showLine();
}

void DrillSetScreen::choose()
{
    const std::optional<QList<PoemRecord>> poems = m_window.readPoems();
    if (!poems) {
        m_window.refused();
        return;
    }
    const DrillSetContext context{*poems, m_engine.weight(), m_engine.mistakenThisRun(),
                                  m_preferences.preferences().weakCardCount,
                                  m_engine.judgedLength()};
    auto *dialog = new DrillSetDialog(context, m_engine.drillSet(), m_window.window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_preferences.keepWeakCardCount(dialog->weakCount());
        apply(dialog->choice());
    });
    // Held until it closes; the window goes on meanwhile, taking no input.
    m_window.dialogOpened(dialog);
    dialog->show();
}

void DrillSetScreen::apply(const DrillSetChoice &choice)
{
    // What the start panel counts is what the drill draws, now and at the next start.
    const DrillSetChoice drilled = narrowedChoice(choice);
    m_preferences.keepDrillSet(drilled);
    m_engine.setDrillSet(drilled, m_preferences.preferences().weakCardCount);
    showLine();
    // Another set is another drill in the history.
    if (m_engine.started())
        m_window.drillSetChanged();
}

void DrillSetScreen::showLine()
{
    const DrillSetChoice choice =
        DrillSetChoice::fromStringList(m_preferences.preferences().drillSet);
    if (!m_poems) {
        // The count waits for the poem file, which is read once the first frame is up.
        m_window.startPanel->showDrillSet(
            QStringLiteral("出題範囲：%1").arg(narrowedChoice(choice).shortName()), false);
        return;
    }
    const DrillSetContext context{*m_poems, m_engine.weight(), m_engine.mistakenThisRun(),
                                  m_preferences.preferences().weakCardCount,
                                  m_engine.judgedLength()};
    m_window.startPanel->showDrillSet(
        drillSetLine(choice, context),
        tomofudaHintApplies(choice, context, m_preferences.preferences().tomofudaJudging));
}
