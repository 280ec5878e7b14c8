// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/mode.h"
#include "drill/session/passplan.h"

#include <QObject>
#include <QSize>

#include <functional>
#include <optional>

class DrillSession;
class PassDialog;
class QDialog;
class PreferencesController;
class ResultsPanel;
class QWidget;
struct PoemFileError;
struct Session;

/// The 札流し in the window: the dialog that sets one up (練習 > 札流し, the start panel's button),
/// the results screen over the client area when a pass ends, and its buttons. The dialog is
/// window-modal and opened, never run in a loop of its own; the results are a panel, never a box.
class PassScreens : public QObject
{
    Q_OBJECT

public:
    /// What the screens take from the window.
    struct Window
    {
        QWidget *clientArea{nullptr};
        std::function<QString()> poemFilePath;
        /// Says that the poem file at the path could not be used.
        std::function<void(const PoemFileError &, const QString &)> poemFileFailed;
        /// A dialog opens over the window; it is up until finished or gone.
        std::function<void(QDialog *)> dialogOpened;
    };

    PassScreens(DrillSession &session, PreferencesController &preferences, Window window,
                QObject *parent = nullptr);

    /// Opens the dialog of a pass over the 出題範囲 chosen; 始める ends any drill and starts it.
    void choosePass();
    /// A session ended: when the drill shows its results, the results screen comes up.
    void sessionEnded(const Session &session);
    /// Whether the results screen is up.
    bool resultsShown() const;
    ResultsPanel *resultsPanel() const { return m_results; }

private:
    void start(Mode mode, PassSettings settings, std::optional<QList<int>> only);
    void passChosen(int result);
    void again();
    void mistakesOnly();
    void finish();
    void hideResults();
    void growForResults();
    bool eventFilter(QObject *watched, QEvent *event) override;

    DrillSession &m_session;
    PreferencesController &m_preferences;
    Window m_window;
    PassDialog *m_dialog{nullptr};
    ResultsPanel *m_results{nullptr};
    Mode m_lastMode{Mode::UpperPhrase};
    PassSettings m_lastSettings;
    std::optional<QList<int>> m_lastOnly;
    QList<int> m_missed; ///< the cards that went wrong in the session shown
    /// The window's size before the results made it grow, to go back to.
    std::optional<QSize> m_ownWindowSize;
};
