// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boxes/keyboardtaking.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class KeyboardTaker : public QObject
{
public:
    explicit KeyboardTaker(QWidget *box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box)
            return false;
        if (event->type() == QEvent::Show) {
            m_under = m_box->parentWidget() ? m_box->parentWidget()->window() : nullptr;
            // Asked for before the box is on the screen, the platform activates it once it is.
            m_box->raise();
            m_box->activateWindow();
        } else if (event->type() == QEvent::Hide) {
            // The window under it had the keys before; with no window manager nobody else
            // would give them back, and they would go to no window at all.
            if (m_under && m_under->isVisible() && m_box->isActiveWindow())
                m_under->activateWindow();
        }
        return false;
    }

private:
    QWidget *m_box;
    QPointer<QWidget> m_under;
};

} // namespace

void takeKeyboardWhenShown(QWidget *box)
{
    if (box)
        box->installEventFilter(new KeyboardTaker(box));
}
