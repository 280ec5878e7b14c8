// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/moduleloader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace {

QString suffix()
{
#if defined(Q_OS_WIN)
    return QStringLiteral(".dll");
#elif defined(Q_OS_DARWIN)
    return QStringLiteral(".dylib");
#else
    return QStringLiteral(".so");
#endif
}

} // namespace

QString modulePath(const QString &directory, const QString &baseName)
{
    return QDir(directory).filePath(baseName + suffix());
}

LoadedModule loadModule(QPluginLoader &loader, const QString &directory, const QString &baseName,
                        const char *iid, const QString &what)
{
    // Without a suffix the loader tries the platform's own; when it finds nothing it has no file
    // name to give, so the message names the one it looked for.
    loader.setFileName(QDir(directory).filePath(baseName));
    const bool found = !loader.fileName().isEmpty() && QFileInfo::exists(loader.fileName());
    const QString path =
        QDir::toNativeSeparators(found ? loader.fileName() : modulePath(directory, baseName));
    const auto failed = [&](const QString &reason) {
        return LoadedModule{nullptr,
                            QStringLiteral("%1の部品「%2」を読み込めませんでした。\n理由：%3\n"
                                           "この部品なしで続けます。")
                                .arg(what, path, reason)};
    };
    if (!found)
        return failed(QStringLiteral("ファイルがありません"));
    // The interface is read from the module's data before any of its code runs.
    const QString offered = loader.metaData().value(QStringLiteral("IID")).toString();
    if (loader.metaData().isEmpty()) {
        return failed(QStringLiteral("ミロカサの部品として読めるファイルではありません（%1）")
                          .arg(loader.errorString()));
    }
    if (offered != QLatin1String(iid)) {
        return failed(QStringLiteral("別の部品か別の版の部品です（%1 のところに %2 があります）")
                          .arg(QLatin1String(iid), offered));
    }
    QObject *instance = loader.instance();
    if (!instance) {
        return failed(QStringLiteral("部品を読み込めませんでした（%1）").arg(loader.errorString()));
    }
    return LoadedModule{instance, QString()};
}
