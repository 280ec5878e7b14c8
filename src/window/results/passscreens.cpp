// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/results/passscreens.h"

#include "base/facts.h"
#include "drill/poems/poemfile.h"
#include "drill/results/sessionresults.h"
#include "drill/results/sessionsummary.h"
#include "drill/session/drillsession.h"
#include "drill/session/session.h"
#include "drill/sets/drillsets.h"
#include "drill/sets/startpaneltext.h"
#include "store/preferences.h"
#include "window/results/passdialog.h"
#include "window/results/resultspanel.h"
#include "window/settings/preferencescontroller.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {

// Room left on the screen for the window's frame, its title and its menu bar.
constexpr int frameAllowance = 96;

} // namespace

PassScreens::PassScreens(DrillSession &session, PreferencesController &preferences, Window window,
                         QObject *parent)
    : QObject(parent), m_session(session), m_preferences(preferences), m_window(std::move(window))
{
}

void PassScreens::choosePass()
{
    // The ranking is closed first: the start panel under it takes nothing meanwhile.
    if (m_dialog || m_session.state() == DrillState::Ranking)
        return;
    const QString path = m_window.poemFilePath();
    const PoemFileContents contents = readPoemFile(path);
    if (contents.error) {
        m_window.poemFileFailed(*contents.error, path);
        return;
    }
    const DrillEngine &engine = m_session.engine();
    const DrillSetContext context{contents.poems, engine.weight(), engine.mistakenThisRun(),
                                  m_preferences.preferences().weakCardCount, engine.judgedLength()};
    const Preferences &kept = m_preferences.preferences();
    m_dialog =
        new PassDialog(PassSettings{kept.passCount, kept.passRepeatMistakes},
                       engine.mode().value_or(m_lastMode), drillSetLine(engine.drillSet(), context),
                       // Over the window, not the client area, which is disabled meanwhile.
                       m_window.clientArea->window());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modeless, as every box over the window: Qt refuses the close button of a window under a
    // modal dialog. The window keeps its input from the learner while it is up. Watched first,
    // so that the hold is gone when the choice is acted on.
    m_window.dialogOpened(m_dialog);
    connect(m_dialog, &QDialog::finished, this, &PassScreens::passChosen);
    // Shown, not run: the window's event loop goes on while the learner chooses.
    m_dialog->show();
}

void PassScreens::passChosen(int result)
{
    const PassSettings settings = m_dialog->settings();
    const Mode mode = m_dialog->mode();
    m_dialog = nullptr;
    if (result != QDialog::Accepted)
        return;
    m_preferences.keepPassSettings(settings);
    start(mode, settings, std::nullopt);
}

void PassScreens::start(Mode mode, PassSettings settings, std::optional<QList<int>> only)
{
    // A pass chosen during a drill ends that drill first.
    if (m_session.state() != DrillState::StartPanel && m_session.state() != DrillState::Results)
        m_session.returnToStartPanel();
    hideResults();
    m_lastMode = mode;
    m_lastSettings = settings;
    m_lastOnly = only;
    const QString path = m_window.poemFilePath();
    if (const std::optional<PoemFileError> error =
            m_session.startPass(mode, path, settings, std::move(only))) {
        m_window.poemFileFailed(*error, path);
        if (m_session.state() == DrillState::Results)
            m_session.returnToStartPanel();
    }
}

void PassScreens::sessionEnded(const Session &session)
{
    if (m_session.state() != DrillState::Results)
        return;
    if (!m_results) {
        // Made when first needed, so the start panel's first frame does not wait for it.
        m_results = new ResultsPanel(m_window.clientArea);
        m_results->setGeometry(0, 0, m_window.clientArea->width(), m_window.clientArea->height());
        connect(m_results, &ResultsPanel::againRequested, this, &PassScreens::again);
        connect(m_results, &ResultsPanel::mistakesRequested, this, &PassScreens::mistakesOnly);
        connect(m_results, &ResultsPanel::finishRequested, this, &PassScreens::finish);
        // The screen covers the whole client area whatever size it takes.
        m_window.clientArea->installEventFilter(this);
    }
    const SessionSummary summary = summarizeSession(session);
    m_missed.clear();
    for (const MistakenPoem &mistake : summary.mistakes)
        m_missed.append(mistake.poem);
    const SessionResultTexts texts =
        sessionResultTexts(session, summary, m_session.engine().poems());
    m_results->showSession(texts);
    // The caption says the outcome too, as the drill's caption said its progress.
    m_window.clientArea->window()->setWindowTitle(
        QStringLiteral("%1 - 結果　%2　%3")
            .arg(QString::fromUtf16(programTitle), texts.score, texts.totalTime));
    m_results->raise();
    m_results->show();
    growForResults();
}

void PassScreens::growForResults()
{
    QWidget *area = m_window.clientArea;
    QWidget *window = area->window();
    if (m_results->layout())
        m_results->layout()->activate();
    QSize wanted = m_results->wantedSize().expandedTo(area->size());
    if (const QScreen *screen = area->screen()) {
        const QSize room = screen->availableGeometry().size() - QSize(0, frameAllowance);
        wanted = wanted.boundedTo(room).expandedTo(area->size());
    }
    // The window grows by what its client area lacks, and goes back when the results go.
    const QSize missing = (wanted - area->size()).expandedTo(QSize(0, 0));
    if (!missing.isNull()) {
        if (!m_ownWindowSize)
            m_ownWindowSize = window->size();
        window->resize(window->size() + missing);
    }
    m_results->setGeometry(area->rect());
}

bool PassScreens::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.clientArea && event->type() == QEvent::Resize && m_results)
        m_results->setGeometry(m_window.clientArea->rect());
    return QObject::eventFilter(watched, event);
}

bool PassScreens::resultsShown() const
{
    return m_results && m_results->isVisible();
}

void PassScreens::again()
{
    start(m_lastMode, m_lastSettings, m_lastOnly);
}

void PassScreens::mistakesOnly()
{
    if (m_missed.isEmpty())
        return;
    // Every missed card once, whatever the count of the pass they came from.
    start(m_lastMode, PassSettings{0, m_lastSettings.repeatMistakes}, m_missed);
}

void PassScreens::finish()
{
    hideResults();
    m_session.returnToStartPanel();
}

void PassScreens::hideResults()
{
    if (m_results)
        m_results->hide();
    if (m_ownWindowSize) {
        m_window.clientArea->window()->resize(*m_ownWindowSize);
        m_ownWindowSize.reset();
    }
}
