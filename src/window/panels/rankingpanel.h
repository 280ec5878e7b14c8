// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

/// 得意札・苦手札チェック: the ranking laid over the client area, its text (Text2) with the X that
/// closes it (Command6) in its top right corner, and the list (List1) that holds the ranked lines
/// unseen. It shows what it is given; the window decides when it opens and what closing does.
class RankingPanel : public QWidget
{
    Q_OBJECT

public:
    /// A hidden panel over `parent`, which it covers whole when shown.
    explicit RankingPanel(QWidget *parent);

    /// Puts `lines` into the list in place of what it held; how many it holds now.
    int holdLines(const QStringList &lines);
    /// Shows `text` read-only over the whole parent, with the keys on it.
    void showRanking(const QString &text);

signals:
    /// The X was pressed, or Esc or Enter on the text.
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// The X at its place inside the text's top right corner.
    void placeCloseButton();

    QPlainTextEdit *m_text{nullptr};
    QPushButton *m_closeButton{nullptr};
    QListWidget *m_lines{nullptr};
};
