// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QPlainTextEdit;
class QPushButton;

/// 練習 > この回の振り返り: the review of the run laid over the client area, as the ranking is,
/// with its two buttons. It shows what it is given; the window decides what the buttons do.
class ReviewPanel : public QFrame
{
    Q_OBJECT

public:
    /// A hidden panel over `parent`, which it covers whole when shown.
    explicit ReviewPanel(QWidget *parent);

    /// Shows `text` over the whole parent, scrolled to its top, with the focus on 閉じる.
    /// 間違えた札だけ練習 can be pressed only when `hasMistakes`.
    void showReview(const QString &text, bool hasMistakes);
    /// Gives the keys to 閉じる, as when the panel opened.
    void takeFocus();

signals:
    /// 間違えた札だけ練習 was pressed.
    void practiseMistakesRequested();
    /// 閉じる was pressed.
    void closeRequested();

private:
    QPlainTextEdit *m_text{nullptr};
    QPushButton *m_practiseMistakesButton{nullptr};
    QPushButton *m_closeButton{nullptr};
};
