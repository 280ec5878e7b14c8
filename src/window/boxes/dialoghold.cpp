// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boxes/dialoghold.h"

#include <QDialog>

void DialogHold::watch(QDialog *dialog)
{
    if (!dialog || m_open.contains(dialog))
        return;
    m_open.append(dialog);
    m_guarded.append(dialog);
    m_held(true);
    // Whichever comes first releases it: a dialog that is deleted unfinished holds nothing either.
    QObject::connect(dialog, &QDialog::finished, &m_context, [this, dialog] { released(dialog); });
    QObject::connect(dialog, &QObject::destroyed, &m_context, [this, dialog] { released(dialog); });
}

void DialogHold::released(QDialog *dialog)
{
    const qsizetype at = m_open.indexOf(dialog);
    if (at < 0)
        return;
    m_open.removeAt(at);
    m_guarded.removeAt(at);
    m_held(false);
}

int DialogHold::holdUnseen()
{
    m_unseen.append(++m_lastUnseen);
    m_held(true);
    return m_lastUnseen;
}

void DialogHold::releaseUnseen(int held)
{
    if (!m_unseen.removeOne(held))
        return;
    m_held(false);
}

void DialogHold::closeAll()
{
    // A copy: each rejection takes its dialog off the list.
    const QList<QPointer<QDialog>> open = m_guarded;
    for (const QPointer<QDialog> &dialog : open) {
        if (dialog)
            dialog->reject();
    }
}
