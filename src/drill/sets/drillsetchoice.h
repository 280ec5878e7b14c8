// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/sets/drillset.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The sets ticked for the drill; the drill asks the poems of their union. No set, or 全札 among
/// them, is the whole hundred.
struct DrillSetChoice
{
    QList<DrillSet> sets;

    bool operator==(const DrillSetChoice &) const = default;

    /// True when the choice is the whole hundred.
    bool isAll() const;

    /// The name the caption shows: one set's name, or the first names joined by ・ with 他N for
    /// the rest.
    QString shortName() const;

    /// The choice as the preferences keep it; empty for the whole hundred.
    QStringList toStringList() const;

    /// The choice the preferences hold; repeats are dropped, and so are keys that name no set,
    /// which are added to `unreadable` when it is given.
    static DrillSetChoice fromStringList(const QStringList &keys,
                                         QStringList *unreadable = nullptr);

    /// What the learner is told, once, of the saved sets in `path` that name no set.
    static QString unreadableMessage(const QStringList &unreadable, const QString &path);
};
