#pragma once

#include <QListWidgetItem>

/// A line of the ranking in its sorted list. The list orders lines by their UTF-16 code units, the
/// same on every machine; a plain item would follow the user's locale and, on a Japanese desktop,
/// put "[1]" before "[100]" among equal scores.
class RankingItem : public QListWidgetItem
{
public:
    /// An item showing `line`.
    explicit RankingItem(const QString &line) : QListWidgetItem(line) {}

    /// Whether this line sorts before `other`'s, code unit by code unit.
    bool operator<(const QListWidgetItem &other) const override;
};
