// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/asidename.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

// Stamps the path with local time to the second, then tries suffixes from 2 upward until no file
// has the name; nothing is created.
QString asideName(const QString &path)
{
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}
