// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

/// On Windows, makes Qt interpret regular expressions instead of compiling them. Called first in
/// `main`, before Qt reads the setting, which it does once for the whole program.
///
/// Qt keeps a stack for compiled patterns in a thread_local of each thread that matched one. The
/// Windows compiler emulates thread storage, and frees that object before its destructor runs at
/// the end of the thread; the destructor then crashes inside the runtime's thread cleanup, the
/// lock that cleanup holds is never released, and the program's exit waits for it for ever. An
/// interpreted pattern never makes the stack. A value set from outside is left as it is.
inline void interpretRegularExpressions()
{
#if defined(Q_OS_WIN)
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
}
