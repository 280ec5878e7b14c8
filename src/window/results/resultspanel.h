// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

struct ResultsContent;
struct SessionResultTexts;
class QLabel;
class QPushButton;
class QScrollArea;

/// The results screen 「結果」, shown in the client area when a 札流し or a run ends: a heading,
/// one label per figure, titled lists and the cards that went wrong, which scroll inside the
/// panel, and the buttons もう一度, 間違えた札だけ and 終わる. It only shows what it is given and
/// tells which button was pressed; Esc is 終わる.
class ResultsPanel : public QFrame
{
    Q_OBJECT

public:
    explicit ResultsPanel(QWidget *parent = nullptr);

    /// Shows `content`, scrolled to its top, with the focus on the figures, so that an Enter still
    /// held from the last answer presses no button; Tab goes on to the buttons.
    void showResults(const ResultsContent &content);
    /// Shows the results of a 札流し or a drill.
    void showSession(const SessionResultTexts &texts);
    /// The size that shows the whole of what is shown without scrolling.
    QSize wantedSize() const;

signals:
    /// もう一度 was pressed.
    void againRequested();
    /// 間違えた札だけ was pressed.
    void mistakesRequested();
    /// 終わる was pressed, or Esc.
    void finishRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// Tab and Shift+Tab go round the figures and the buttons, and never leave the panel for
    /// what lies under it.
    bool focusNextPrevChild(bool next) override;

private:
    QScrollArea *m_figures{nullptr};
    QPushButton *m_againButton{nullptr};
    QPushButton *m_mistakesButton{nullptr};
    QPushButton *m_finishButton{nullptr};
};
