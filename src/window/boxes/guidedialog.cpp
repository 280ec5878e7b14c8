// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boxes/guidedialog.h"

#include "base/facts.h"
#include "window/boxes/keyboardtaking.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

GuideDialog::GuideDialog(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("guideDialog"));
    setWindowTitle(QStringLiteral("使い方 - %1").arg(QString::fromUtf16(programTitle)));
    setAccessibleName(QStringLiteral("使い方"));

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("guideText"));
    m_text->setAccessibleName(QStringLiteral("使い方の説明"));
    // Plain text, so any markup characters in the guide show as they are.
    m_text->setPlainText(text);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    // Lines wrap at the box's width, so there is nothing to scroll sideways to.
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("guideClose"));
    close->setText(QStringLiteral("閉じる(&C)"));
    close->setAccessibleName(QStringLiteral("閉じる"));
    // Enter closes the guide as well.
    close->setDefault(true);
    // QDialog closes on Esc by itself: the close button only says so.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    // The stretch gives the text all the extra height when the dialog grows.
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);

    // About forty characters a line and twenty-five lines, as the font makes them, within the
    // screen; a longer guide scrolls inside its box.
    const QFontMetrics metrics(m_text->font());
    QSize size(metrics.horizontalAdvance(QString(40, u'あ')) + 60, metrics.lineSpacing() * 25 + 80);
    // At most nine tenths of the free area: 1920 by 1040 allows 1728 by 936.
    if (const QScreen *shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 9 / 10);
    // The layout's minimum comes last and so wins over the screen's limit.
    resize(size.expandedTo(minimumSizeHint()));
    takeKeyboardWhenShown(this);
}

// Returns at once, without waiting for the guide to close. The dialog deletes itself when closed,
// so a caller that keeps the pointer must watch for that, with a QPointer for instance.
GuideDialog *GuideDialog::showOver(QWidget *window, const QString &text)
{
    auto *guide = new GuideDialog(text, window);
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->show();
    return guide;
}
