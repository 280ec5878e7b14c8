// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/settings/mainmenus.h"

#include "drill/engine/readingpace.h"
#include "drill/session/nextquestionpause.h"
#include "store/preferences.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

// Builds the whole menu bar from the saved preferences and turns each entry into a signal; it
// carries out no command and stores no preference itself. Check entries get their saved state in
// addCheckEntry() before they are connected, so building the menus announces no change. Afterwards
// the window adjusts the few entries kept as members through the show and set methods. Menus and
// entries appear in the order they are added here.
MainMenus::MainMenus(const Preferences &preferences, QWidget *window) : QObject(window)
{
    m_menuBar = new QMenuBar(window);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));

    buildPracticeMenu(preferences, window);

    QMenu *view = m_menuBar->addMenu(QStringLiteral("表示(&V)"));
    view->setObjectName(QStringLiteral("viewMenu"));
    QAction *statistics = view->addAction(QStringLiteral("成績(&R)…"));
    statistics->setObjectName(QStringLiteral("statisticsAction"));
    connect(statistics, &QAction::triggered, this, &MainMenus::statisticsRequested);

    QMenu *settings = m_menuBar->addMenu(QStringLiteral("設定(&S)"));
    settings->setObjectName(QStringLiteral("settingsMenu"));
    m_tomofudaAction =
        addCheckEntry(settings, QStringLiteral("友札は決まるまで判定(&T)"),
                      QStringLiteral("tomofudaJudgingAction"), preferences.tomofudaJudging);
    // toggled fires for any change of the check mark, also one made by code, which is why
    // showTomofudaJudging() has to block it.
    connect(m_tomofudaAction, &QAction::toggled, this, &MainMenus::tomofudaJudgingToggled);
    connect(addCheckEntry(settings, QStringLiteral("ローマ字入力(&R)"),
                          QStringLiteral("romajiInputAction"), preferences.romajiInput),
            &QAction::toggled, this, &MainMenus::romajiInputToggled);
    // What the score file keeps is set on the start panel's own panel, and only there; the menu
    // leads to it, so that every setting has one place and the menu names them all.
    settings->addSeparator();
    m_startPanelSettingsAction = settings->addAction(QStringLiteral("文字判定・ログ・スコア(&J)…"));
    m_startPanelSettingsAction->setObjectName(QStringLiteral("startPanelSettingsAction"));
    connect(m_startPanelSettingsAction, &QAction::triggered, this,
            &MainMenus::startPanelSettingsRequested);
    buildPauseMenu(preferences, settings);

    QMenu *help = m_menuBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    QAction *guide = help->addAction(QStringLiteral("使い方(&U)"));
    guide->setObjectName(QStringLiteral("guideAction"));
    connect(guide, &QAction::triggered, this, &MainMenus::guideRequested);
    QAction *about = help->addAction(QStringLiteral("ミロカサについて(&A)"));
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, &MainMenus::aboutRequested);

    // Queued: the focus goes back once the menu has let go of it.
    for (QMenu *menu : m_menuBar->findChildren<QMenu *>()) {
        // findChildren() goes down into submenus too, so the pace and pause menus also report
        // opening and closing. The loop has to come after all menus are built, since one added
        // later would not be connected.
        connect(menu, &QMenu::aboutToShow, this, &MainMenus::menuOpened);
        connect(menu, &QMenu::aboutToHide, this, &MainMenus::menuClosed, Qt::QueuedConnection);
    }
}

// Fills the first menu and also creates the window's Esc action, which is not an entry of it. It
// sets m_stopAction and m_readAloud, which later calls use without a null check.
void MainMenus::buildPracticeMenu(const Preferences &preferences, QWidget *window)
{
    QMenu *practice = m_menuBar->addMenu(QStringLiteral("練習(&P)"));
    practice->setObjectName(QStringLiteral("practiceMenu"));

    QAction *drillSet = practice->addAction(QStringLiteral("出題範囲(&R)…"));
    drillSet->setObjectName(QStringLiteral("drillSetAction"));
    connect(drillSet, &QAction::triggered, this, &MainMenus::drillSetRequested);
    QAction *kimarijiChange = practice->addAction(QStringLiteral("決まり字変化(&K)..."));
    kimarijiChange->setObjectName(QStringLiteral("kimarijiChangeAction"));
    connect(kimarijiChange, &QAction::triggered, this, &MainMenus::kimarijiChangeRequested);
    QAction *field = practice->addAction(QStringLiteral("一人取り(&T)…"));
    field->setObjectName(QStringLiteral("fieldAction"));
    connect(field, &QAction::triggered, this, &MainMenus::fieldRequested);
    QAction *pass = practice->addAction(QStringLiteral("札流し(&N)…"));
    pass->setObjectName(QStringLiteral("passAction"));
    connect(pass, &QAction::triggered, this, &MainMenus::passRequested);
    // Esc does the same, from the window (see below); the entry says so.
    QAction *stop = practice->addAction(QStringLiteral("練習をやめる(&Q)\tEsc"));
    m_stopAction = stop;
    // The window opens on the start panel, where there is nothing to stop.
    stop->setEnabled(false);
    stop->setObjectName(QStringLiteral("stopAction"));
    connect(stop, &QAction::triggered, this, &MainMenus::stopRequested);
    practice->addSeparator();

    QAction *review = practice->addAction(QStringLiteral("この回の振り返り(&F)"));
    review->setObjectName(QStringLiteral("reviewAction"));
    // With the window context F2 works while any widget of the window has the focus, without the
    // menu being open.
    review->setShortcut(QKeySequence(Qt::Key_F2));
    review->setShortcutContext(Qt::WindowShortcut);
    connect(review, &QAction::triggered, this, &MainMenus::reviewRequested);
    // Esc is in no menu: it belongs to the window, which closes the review with it or ends the
    // drill.
    auto *escape = new QAction(window);
    escape->setObjectName(QStringLiteral("reviewEscapeAction"));
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that has been added to a widget; this one is in no menu,
    // so it is added to the window itself.
    window->addAction(escape);
    connect(escape, &QAction::triggered, this, &MainMenus::reviewToggleRequested);
    practice->addSeparator();

    connect(addCheckEntry(practice, QStringLiteral("読み上げ表示(&Y)"),
                          QStringLiteral("readingAction"), preferences.readingPace),
            &QAction::toggled, this, &MainMenus::readingToggled);
    QMenu *paceMenu = practice->addMenu(QStringLiteral("読み上げの速さ(&E)"));
    paceMenu->setObjectName(QStringLiteral("readingPaceMenu"));
    // The exclusive group clears the old check mark when another pace is picked, and keeps the
    // current one from being unchecked by a second click.
    auto *paces = new QActionGroup(this);
    paces->setExclusive(true);
    // A saved index outside 0 to readingPaceCount - 1, such as -1, falls back to the default, so
    // one pace is checked from the start.
    const int chosen =
        preferences.readingPaceIndex >= 0 && preferences.readingPaceIndex < readingPaceCount
            ? preferences.readingPaceIndex
            : defaultReadingPaceIndex;
    for (int index = 0; index < readingPaceCount; ++index) {
        // The entries count from 1 for the reader and from 0 in code: index 0 shows as 1, with
        // that digit as its mnemonic, but is named readingPace0.
        QAction *pace = addCheckEntry(paceMenu,
                                      QStringLiteral("&%1 %2").arg(index + 1).arg(
                                          QString::fromUtf16(readingPace(index).name)),
                                      QStringLiteral("readingPace%1").arg(index), index == chosen);
        paces->addAction(pace);
        // triggered fires for the picked entry alone; toggled would fire for the entry losing its
        // mark as well. The index is captured by value, since the loop variable is gone by the
        // time of the click.
        connect(pace, &QAction::triggered, this, [this, index] { emit readingPaceChosen(index); });
    }
    connect(addCheckEntry(practice, QStringLiteral("試合の順に読む(&M)"),
                          QStringLiteral("matchOrderAction"), preferences.matchOrderReading),
            &QAction::toggled, this, &MainMenus::matchOrderToggled);
    m_readAloud = addCheckEntry(practice, QStringLiteral("音声で読み上げる(&O)"),
                                QStringLiteral("readAloudAction"), preferences.readAloud);
    connect(m_readAloud, &QAction::toggled, this, &MainMenus::readAloudToggled);
#ifndef MIROKASA_VOICE
    // Has to follow the creation of m_readAloud. The entry is greyed out but keeps the check mark
    // of the saved preference.
    showReadAloudAvailable(false, QStringLiteral("この版には読み上げの声がありません。"));
#endif
    connect(addCheckEntry(practice, QStringLiteral("文字を隠す(&H)"),
                          QStringLiteral("hideTextAction"), preferences.hideText),
            &QAction::toggled, this, &MainMenus::hideTextToggled);
    practice->addSeparator();

    // 終了 stands last in the first menu, as in every Japanese desktop program. Ctrl+Q on every
    // system, also where the platform names no key for quitting (Windows).
    QAction *quit = practice->addAction(QStringLiteral("終了(&X)"));
    quit->setObjectName(QStringLiteral("quitAction"));
    // A platform may name several keys for quitting, or none. Ctrl+Q is put in front only when it
    // is not among them, so it is not bound twice; as the first of the list it is the one the menu
    // displays.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quitKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quitKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcuts(quitKeys);
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &MainMenus::quitRequested);
}

// The text is composed from the base each time, so repeated calls do not pile up the suffix. Only
// the availability changes; the check mark stays as it is.
void MainMenus::showReadAloudAvailable(bool available, const QString &why)
{
    m_readAloud->setEnabled(available);
    const QString text = QStringLiteral("音声で読み上げる(&O)");
    m_readAloud->setText(available ? text : text + QStringLiteral("（使用できません）"));
    // Set in both cases, so an earlier reason goes only when the caller passes an empty text.
    m_readAloud->setToolTip(why);
    m_readAloud->setStatusTip(why);
}

void MainMenus::showTomofudaJudging(bool on)
{
    // Without the blocker setChecked() would emit toggled and pass on as tomofudaJudgingToggled,
    // as if the user had clicked. It lasts until the method returns.
    const QSignalBlocker blocker(m_tomofudaAction);
    m_tomofudaAction->setChecked(on);
}

// Affects the menu entry alone; the window's Esc action stays enabled on the start panel too.
void MainMenus::setStartPanelShown(bool shown)
{
    // On the start panel there is no practice to stop.
    m_stopAction->setEnabled(!shown);
}

// Builds the submenu of pauses, one exclusive entry for each value of nextQuestionPauses, with the
// separate Enter switch below a separator and outside the group.
void MainMenus::buildPauseMenu(const Preferences &preferences, QMenu *settings)
{
    QMenu *pauseMenu = settings->addMenu(QStringLiteral("次の問題までの間(&W)"));
    pauseMenu->setObjectName(QStringLiteral("nextQuestionPauseMenu"));
    auto *pauses = new QActionGroup(this);
    pauses->setExclusive(true);
    // The saved value is milliseconds, not an index, so it has to match a listed pause exactly.
    // Any other value falls back to the default instead of leaving the menu without a check mark.
    const bool known = std::find(nextQuestionPauses.begin(), nextQuestionPauses.end(),
                                 preferences.nextQuestionPause) != nextQuestionPauses.end();
    const int chosen = known ? preferences.nextQuestionPause : defaultNextQuestionPause;
    int key = 1;
    for (const int milliseconds : nextQuestionPauses) {
        // Dividing by 1000.0 keeps the fraction: 1500 as the second entry would read 2 1.5秒, with
        // the 2 as mnemonic. key goes up once per entry.
        QString text = QStringLiteral("&%1 %2秒").arg(key++).arg(milliseconds / 1000.0, 0, 'f', 1);
        if (milliseconds == defaultNextQuestionPause)
            text += QStringLiteral("（標準）");
        QAction *entry =
            addCheckEntry(pauseMenu, text, QStringLiteral("nextQuestionPause%1").arg(milliseconds),
                          milliseconds == chosen);
        pauses->addAction(entry);
        // As with the paces, only the picked entry reports, and it hands over milliseconds rather
        // than its place in the list.
        connect(entry, &QAction::triggered, this,
                [this, milliseconds] { emit nextQuestionPauseChosen(milliseconds); });
    }
    pauseMenu->addSeparator();
    connect(addCheckEntry(pauseMenu, QStringLiteral("Enterで次へ(&E)"),
                          QStringLiteral("enterForNextAction"), preferences.enterForNext),
            &QAction::toggled, this, &MainMenus::enterForNextToggled);
}

// The check mark is set before the entry is returned, so a caller that connects to toggled on the
// result hears only later changes. The menu owns the action.
QAction *MainMenus::addCheckEntry(QMenu *menu, const QString &text, const QString &name,
                                  bool checked)
{
    QAction *entry = menu->addAction(text);
    entry->setObjectName(name);
    entry->setCheckable(true);
    entry->setChecked(checked);
    return entry;
}
