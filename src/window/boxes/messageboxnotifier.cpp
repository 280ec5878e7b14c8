// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boxes/messageboxnotifier.h"

#include "base/facts.h"
#include "window/boxes/keyboardtaking.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

QMessageBox *MessageBoxNotifier::openBox(const QString &text, int buttons)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf16(programTitle), text,
                                QMessageBox::StandardButtons(buttons), m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAccessibleName(QString::fromUtf16(programTitle));
    box->setAccessibleDescription(text);
    // Over a window, the window keeps the learner's input from itself; Qt would refuse the
    // window's close button under a modal box.
    box->setWindowModality(m_parent ? Qt::NonModal : Qt::ApplicationModal);
    takeKeyboardWhenShown(box);
    if (m_opened)
        m_opened(box);
    if (m_parent && !m_parent->isVisible()) {
        // A message of the load comes once the window is up, above it.
        QTimer::singleShot(0, box, [box] { box->show(); });
    } else {
        box->show();
    }
    return box;
}

void MessageBoxNotifier::notify(const QString &message)
{
    if (m_instead) {
        m_instead(message);
        return;
    }
    openBox(message, QMessageBox::Ok);
}

void MessageBoxNotifier::notifyInPassing(const QString &message)
{
    if (m_instead) {
        m_instead(message);
        return;
    }
    // Posted, so that a message from the start comes once the window is up, above it.
    QObject *context =
        m_parent ? static_cast<QObject *>(m_parent.data()) : QCoreApplication::instance();
    QTimer::singleShot(0, context, [parent = m_parent, message] {
        auto *box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf16(programTitle), message,
                                    QMessageBox::Ok, parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAccessibleName(QString::fromUtf16(programTitle));
        box->setAccessibleDescription(message);
        box->setWindowModality(Qt::NonModal);
        takeKeyboardWhenShown(box);
        box->show();
    });
}

void MessageBoxNotifier::askYesNo(const QString &question, std::function<void(bool)> answered)
{
    if (m_instead) {
        answered(false);
        return;
    }
    QMessageBox *box = openBox(question, QMessageBox::Yes | QMessageBox::No);
    box->setObjectName(QStringLiteral("question"));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)] {
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
}
