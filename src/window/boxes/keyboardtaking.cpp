// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boxes/keyboardtaking.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class KeyboardTaker : public QObject
{
public:
    explicit KeyboardTaker(QWidget *box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::Show)
            return false;
        m_under = m_box->parentWidget() ? m_box->parentWidget()->window() : nullptr;
        // Asked for before the box is on the screen, the platform activates it once it is.
        m_box->raise();
        m_box->activateWindow();
        QWindow *window = m_box->windowHandle();
        if (window && window != m_watched) {
            m_watched = window;
            // Told before the box leaves the screen: X takes a focus request only if it is newer
            // than the last change of focus, and the box's going would be a newer one.
            connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
                if (!visible)
                    giveBack();
            });
        }
        return false;
    }

private:
    // The window under it had the keys before; with no window manager nobody else would give
    // them back, and they would go to no window at all.
    void giveBack()
    {
        // While it goes, the box may already count as inactive; another window that has the
        // keys keeps them.
        const QWidget *active = QApplication::activeWindow();
        if (m_under && m_under->isVisible() && (!active || active == m_box))
            m_under->activateWindow();
    }

    QWidget *m_box;
    QPointer<QWidget> m_under;
    QPointer<QWindow> m_watched;
};

} // namespace

void takeKeyboardWhenShown(QWidget *box)
{
    if (box)
        box->installEventFilter(new KeyboardTaker(box));
}
