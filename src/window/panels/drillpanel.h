// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answerevent.h"
#include "drill/mode.h"

#include <QWidget>

#include <optional>

class AnswerBox;
class QLabel;

/// The drill's controls under the start panel: the question `Label1`, the result line `Label5` and
/// the answer box `Text1`. It shows what it is told; the window decides when. The three span the
/// panel's width; the result line takes as many lines as its text needs, the answer box its
/// font's height, and the question the rest, so both grow with the window.
class DrillPanel : public QWidget, public AnswerListener
{
    Q_OBJECT

public:
    /// A panel over the whole of `parent`, its answer box taking no keys until `takeKeys`.
    explicit DrillPanel(QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    AnswerBox *answerBox() const { return m_answerBox; }

    /// A question: as it is in upper-phrase mode, as a vertical card in lower-phrase mode.
    void showQuestion(const QString &question, Mode mode);
    /// A read upper phrase whole, its first `decidedLength` characters marked as the kimariji.
    void showDecidedQuestion(const QString &question, int decidedLength);
    void setResultLine(const QString &text);
    /// While idle the result line says so; afterwards it shows again what it showed.
    void showIdle(bool idle);
    /// The drill has begun: the answer box takes the keys from now on.
    void takeKeys();
    /// Whether the input method composes in the answer box; either way what it was composing goes.
    void setComposing(bool on);

    /// How many answers the prompt in the empty answer box stays for, a beginner's first.
    static constexpr int promptedAnswers = 10;
    /// The learner has answered `count` before: the prompt shows for the rest of the first ten.
    void setAnswersBefore(int count);
    /// An answer: one of the first ten fewer to prompt.
    void answered(const AnswerEvent &event) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int answerBoxHeight() const;
    /// The result line's height at the panel's width, its whole text shown.
    int resultLineHeight(int panelWidth) const;
    /// The height the three need at `panelWidth`, the question at its least.
    int neededHeight(int panelWidth) const;
    void layOut();
    void relayOut();
    void showPrompt();

    QLabel *m_questionLabel{nullptr};
    QLabel *m_resultLine{nullptr};
    AnswerBox *m_answerBox{nullptr};
    std::optional<QString> m_resultBeforeIdle;
    bool m_questionShown{false};
    int m_answers{0};
    Mode m_mode{Mode::UpperPhrase};
};
