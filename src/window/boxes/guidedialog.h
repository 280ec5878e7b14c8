// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QTextBrowser;

/// ヘルプ > 使い方: the guide's text in a box that scrolls inside itself, so that a long guide at
/// a large font never runs off the screen, and a 閉じる button; Esc closes it too.
class GuideDialog : public QDialog
{
    Q_OBJECT

public:
    /// A dialog showing `text`, plain text whose blank lines part its paragraphs.
    explicit GuideDialog(const QString &text, QWidget *parent = nullptr);
    /// Shows `text` in a guide over `window`, which does not wait for it; it goes when closed.
    static GuideDialog *showOver(QWidget *window, const QString &text);

    /// Where the text is shown.
    QTextBrowser *textView() const { return m_text; }

private:
    QTextBrowser *m_text{nullptr};
};
