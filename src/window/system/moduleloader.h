// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;
class QPluginLoader;

/// A module of the program as found, or what the learner is told when it could not be had.
struct LoadedModule
{
    QObject *instance{nullptr};
    /// Empty when the module loaded and is the expected kind; else a message that names the file
    /// looked for and why it cannot be used.
    QString problem;
};

/// The path of module `baseName` in `directory` with the platform's suffix (.so, .dll, .dylib),
/// as the learner is told of it.
QString modulePath(const QString &directory, const QString &baseName);

/// Loads module `baseName` from `directory` through `loader` and checks that it offers the
/// interface `iid`: a module of another kind (one copied over another's name) or of another
/// version is refused like one that does not load. `what` names the module for the learner,
/// such as 履歴.
LoadedModule loadModule(QPluginLoader &loader, const QString &directory, const QString &baseName,
                        const char *iid, const QString &what);
