// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
struct Preferences;

/// The window's menu bar: 練習(&P), 表示(&V), 設定(&S) and ヘルプ(&H) with their entries, access
/// keys and shortcuts. The check entries start as the preferences say; every choice is told by a
/// signal, and the window applies it and keeps the preferences. The menus know nothing of the
/// drill.
class MainMenus : public QObject
{
    Q_OBJECT

public:
    /// The menus of `window`, whose window-wide shortcuts (Ctrl+Q, F2, Esc) they take.
    MainMenus(const Preferences &preferences, QWidget *window);

    /// The bar, for the window's layout.
    QMenuBar *menuBar() const { return m_menuBar; }
    /// Checks 友札は決まるまで判定 as `on`, without a signal.
    void showTomofudaJudging(bool on);
    /// Shows 音声で読み上げる as usable or not, and why not.
    void showReadAloudAvailable(bool available, const QString &why = {});
    /// Whether the start panel is up: there is no practice to stop on it.
    void setStartPanelShown(bool shown);

signals:
    void quitRequested();
    /// 練習 > 出題範囲….
    void drillSetRequested();
    /// 練習 > 決まり字変化.
    void kimarijiChangeRequested();
    /// 練習 > 一人取り….
    void fieldRequested();
    /// 練習 > 札流し….
    void passRequested();
    /// 練習 > 練習をやめる.
    void stopRequested();
    /// 設定 > 次の問題までの間, in milliseconds.
    void nextQuestionPauseChosen(int milliseconds);
    /// 設定 > Enterで次へ.
    void enterForNextToggled(bool on);
    /// 練習 > この回の振り返り, or F2.
    void reviewRequested();
    /// Esc anywhere in the window: the review closes when it is open, else the drill ends.
    void reviewToggleRequested();
    void readingToggled(bool on);
    void readAloudToggled(bool on);
    void hideTextToggled(bool on);
    void readingPaceChosen(int index);
    /// 練習 > 試合の順に読む: the reading follows a match's order with the kimariji of the moment.
    void matchOrderToggled(bool on);
    /// 表示 > 成績….
    void statisticsRequested();
    void tomofudaJudgingToggled(bool on);
    /// 設定 > 文字判定・ログ・スコア…: the start panel's own settings panel.
    void startPanelSettingsRequested();
    void romajiInputToggled(bool on);
    void guideRequested();
    void aboutRequested();
    /// A menu opened: the question waits while it is up.
    void menuOpened();
    /// A menu closed, whatever it did: the answer box may have the keys again.
    void menuClosed();

private:
    QAction *addCheckEntry(QMenu *menu, const QString &text, const QString &name, bool checked);
    void buildPracticeMenu(const Preferences &preferences, QWidget *window);
    void buildPauseMenu(const Preferences &preferences, QMenu *settings);

    QMenuBar *m_menuBar{nullptr};
    QAction *m_readAloud{nullptr};
    QAction *m_tomofudaAction{nullptr};
    QAction *m_startPanelSettingsAction{nullptr};
    QAction *m_stopAction{nullptr};
};
