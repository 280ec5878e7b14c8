// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding a panel's controls as the learner and assistive tools know them: by accessible name,
// and its labels by what they say.

#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

/// The one child of `root` of type T whose accessible name is `name`; null when there is none.
template <typename T> T *byAccessibleName(const QWidget &root, const QString &name)
{
    for (T *w : root.findChildren<T *>()) {
        if (w->accessibleName() == name)
            return w;
    }
    return nullptr;
}

/// The texts of every label of `root` a learner can see now.
inline QStringList visibleLabelTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>()) {
        if (label->isVisibleTo(root.window()) && label->isVisible())
            texts.append(label->text());
    }
    return texts;
}

/// Whether some visible label of `root` has `text` in it.
inline bool showsText(const QWidget &root, const QString &text)
{
    for (const QString &shown : visibleLabelTexts(root)) {
        if (shown.contains(text))
            return true;
    }
    return false;
}
