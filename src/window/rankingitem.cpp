/*
 * Compares two ranking lines by their displayed text alone, case included.
 */
#include "window/rankingitem.h"

bool RankingItem::operator<(const QListWidgetItem &other) const
{
    return text().compare(other.text(), Qt::CaseSensitive) < 0;
}
