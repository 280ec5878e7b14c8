// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/sets/drillsetchoice.h"

#include <QDir>

namespace {

// More names than this make a caption too long to read at a glance.
constexpr int namesInCaption = 2;

} // namespace

bool DrillSetChoice::isAll() const
{
    return sets.isEmpty() || sets.contains(DrillSet::all());
}

QString DrillSetChoice::shortName() const
{
    if (isAll())
        return DrillSet::all().name();
    QStringList names;
    // first() must not be asked for more sets than there are, hence the minimum. With three sets,
    // two names are joined and 他1 follows.
    for (const DrillSet &set : sets.first(std::min<qsizetype>(sets.size(), namesInCaption)))
        names.append(set.name());
    QString name = names.join(u'・');
    if (sets.size() > namesInCaption)
        name += QStringLiteral(" 他%1").arg(sets.size() - namesInCaption);
    return name;
}

QStringList DrillSetChoice::toStringList() const
{
    QStringList keys;
    if (isAll())
        return keys;
    for (const DrillSet &set : sets)
        keys.append(set.key());
    return keys;
}

DrillSetChoice DrillSetChoice::fromStringList(const QStringList &keys, QStringList *unreadable)
{
    DrillSetChoice choice;
    for (const QString &key : keys) {
        const std::optional<DrillSet> set = DrillSet::fromKey(key);
        if (!set) {
            if (unreadable)
                unreadable->append(key);
            // One bad key costs only itself; the keys after it are still read.
            continue;
        }
        // Sets are compared, not key texts, so "weak" and " weak " count as one.
        if (!choice.sets.contains(*set))
            choice.sets.append(*set);
    }
    // A saved 全札 absorbs any narrower sets beside it, leaving the same empty list that
    // toStringList writes for the hundred. A list with no readable key ends up here too.
    if (choice.isAll())
        choice.sets.clear();
    return choice;
}

QString DrillSetChoice::unreadableMessage(const QStringList &unreadable, const QString &path)
{
    QStringList quoted;
    for (const QString &key : unreadable)
        quoted.append(QStringLiteral("「%1」").arg(key));
    // Both values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    return QStringLiteral("設定ファイル「%1」に保存された出題範囲%2を読めなかったので、"
                          "その範囲は外しました。")
        .arg(QDir::toNativeSeparators(path), quoted.join(u'、'));
}
