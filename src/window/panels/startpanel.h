// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/mode.h"

#include <QFrame>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TwipsLayout;
struct ScoreSettings;

/// `Frame1`, the start panel over the drill controls: the title picture, the two mode buttons, the
/// question length, and the settings panel `Frame2` with the score reset, the judged length, the
/// ranking and the log. Below the modes it names the 出題範囲 and its size, and, when the set holds
/// 友札 the judged length cannot tell apart, offers to turn 友札判定 on. Its controls keep their
/// designed places in twips, grown together with the font (`TwipsLayout`). It tells every choice
/// by a signal; the window decides what each does.
class StartPanel : public QFrame
{
    Q_OBJECT

public:
    explicit StartPanel(QWidget *parent);

    /// The settings as the score file keeps them; no signal is sent.
    void showSettings(const ScoreSettings &settings);
    QuestionLength questionLength() const;
    int judgedLengthIndex() const;
    /// Selects the judged length at `index`, as the learner's choice in the list is.
    void chooseJudgedLengthIndex(int index);
    bool logEnabled() const;
    /// Applies a judged length typed into Combo2 and not yet confirmed, as leaving it does.
    void confirmTypedJudgedLength();
    /// Gives the keys back to 得意札・苦手札チェック, after the ranking closes.
    void focusRankingButton();
    /// The line of the 出題範囲, and whether the hint at 友札判定 shows.
    void showDrillSet(const QString &line, bool tomofudaHint);
    /// Opens the settings panel, its first control focused.
    void openSettings();
    /// On the first start (no scores yet) a line for a beginner of what to do and where 使い方
    /// is, in place of the 友札 hint, until a drill has been started.
    void showFirstStart(bool first);
    /// Makes the settings panel, hidden, if it is not made yet. The first frame does without it:
    /// the window makes it in an idle turn after that frame, or when it is first needed.
    void makeSettingsPanel();

signals:
    void modeChosen(Mode mode);
    /// 札流し….
    void passRequested();
    void resetRequested();
    void rankingRequested();
    void questionLengthChosen(QuestionLength length);
    void judgedLengthIndexChosen(int index);
    void logToggled(bool on);
    /// The hint's button: 友札判定 is to be turned on.
    void tomofudaJudgingRequested();

protected:
    /// Draws the title picture anew at the size the font has given it.
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Tab and Shift+Tab go round the panel's controls that show, and never on to one the
    /// settings panel covers or one under the start panel.
    bool focusNextPrevChild(bool next) override;
    /// A drill starts: the first start's line has done its work.
    void hideEvent(QHideEvent *event) override;

private:
    void judgedLengthEdited();
    /// Before the settings panel first opens: Combo2's edit field, and its place in the keys.
    void readySettingsPanel();
    void layOut();
    void orderKeys();

    QLabel *m_titlePicture{nullptr};
    QLabel *m_modePrompt{nullptr};
    std::array<QPushButton *, 2> m_modeButtons{};
    QPushButton *m_passButton{nullptr};
    QLabel *m_questionLengthCaption{nullptr};
    QComboBox *m_questionLengthList{nullptr};
    QPushButton *m_settingsButton{nullptr};
    QGroupBox *m_settingsPanel{nullptr};
    QPushButton *m_settingsCloseButton{nullptr};
    QPushButton *m_resetButton{nullptr};
    QComboBox *m_judgedLengthList{nullptr};
    QLabel *m_judgedLengthCaption{nullptr};
    QPushButton *m_rankingButton{nullptr};
    QCheckBox *m_logCheck{nullptr};
    QLabel *m_drillSetLine{nullptr};
    QLabel *m_tomofudaHint{nullptr};
    QPushButton *m_tomofudaHintButton{nullptr};
    QLabel *m_firstStartLine{nullptr};
    // The settings the score file gave, kept here until the settings panel is made.
    int m_judgedLengthIndex{-1};
    bool m_logEnabled{false};
    TwipsLayout *m_layout{nullptr};
    bool m_firstStart{false};
    bool m_tomofudaHintWanted{false};
    QList<QWidget *> m_tabOrder;
};
